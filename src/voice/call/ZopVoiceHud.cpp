#include "voice/call/ZopVoiceHud.h"

namespace vantor::voice {

ZopVoicePopupController &ZopVoicePopupController::shared()
{
    static auto *popup = new ZopVoicePopupController;
    return *popup;
}

} // namespace vantor::voice
