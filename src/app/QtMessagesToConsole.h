#pragma once

// From here on Qt's messages (its warnings, a note of a plug-in), on
// whatever thread Qt gives them, go to std::cerr as Qt's own handler formats
// them (QT_MESSAGE_PATTERN included): in the program, to the console of its
// standard error (CStandardErrorConsole), among its lines, so that no thread
// waits on standard error for them. Before a fatal message's end of the
// process, the console has its bounded time to write it out. Handlers
// installed over this one later (CPlatformStart, CDisplayLossWatch) pass
// their messages on to it.
void SendQtMessagesToConsole();
