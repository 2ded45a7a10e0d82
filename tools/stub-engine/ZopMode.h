#pragma once

namespace stub {

// `orlo-stub zop --control-port P --daemon-url U [voice options] --barge-in=B`:
// the engine's voice mode as the application drives it. See ZopMode.cpp.
int runZopMode(int argc, char **argv);

} // namespace stub
