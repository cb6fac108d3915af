// SIGTERM and SIGINT close the windows in the normal way, so settings and markers are kept
// when the session ends or the program is stopped from a terminal.
#pragma once

class QObject;

// Installs the handlers; `onSignal` runs on the UI thread.
void closeOnTerminationSignals(QObject* context, void (*onSignal)());
