// The display topology as the engine sends it: decoded with the engine's
// reader, validated, offered to a topology state twice (as the runtime's
// refreshes do) and every display's centre projected through it. Decoding
// may fail with the JSON layer's error; nothing else may escape.
#include "FuzzInput.h"

#include "engine/computeruse/ComputerUseDisplayTopology.h"
#include "engine/computeruse/ComputerUseTopologyState.h"
#include "engine/records/EngineJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace vantor;
    try {
        const ComputerUseDisplayTopology topology = ComputerUseDisplayTopology::fromJson(
                engine::engineReader(json::parseObject(fuzz::bytes(data, size))));
        (void)topology.validate();
        (void)topology.toJson();
        ComputerUseTopologyState state;
        state.update(topology);
        state.invalidate();
        state.update(topology);
        for (const ComputerUseDisplay &display : topology.displays) {
            ComputerUseActivityPointer pointer;
            pointer.displayId = display.displayId;
            pointer.topologyId = topology.topologyId;
            pointer.topologyGeneration = topology.generation;
            pointer.x = display.quartzBounds.x + display.quartzBounds.width / 2;
            pointer.y = display.quartzBounds.y + display.quartzBounds.height / 2;
            (void)ComputerUsePointerProjection::projectPointer(pointer, state);
        }
    } catch (const json::DecodeError &) {
    }
    return 0;
}
