#pragma once

namespace tonikey::app {

// SIGTERM, SIGINT and SIGHUP end the run as closing the window does, through the event loop, so
// that everything is shut down in order (the audio device closes, files are flushed). Call once,
// after the application object exists.
void quitOnTerminationSignals();

} // namespace tonikey::app
