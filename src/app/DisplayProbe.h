#pragma once

// Whether a display server answers, asked the way Qt asks before the
// application object exists: Qt waits for ever on a server that accepts and
// stays mute, so the question has to be asked first, and where an answer can
// be waited for without end. Each question is asked in a child process of its
// own (ChildExitStatus) and is given up after a few seconds: no answer in time
// counts as no. They fork: ask them only while the program has one thread.

// An X server at the display name (the form of DISPLAY, ":0",
// "host:1.0", or the path of the server's socket): connects with the X
// protocol library, authorisation included, and disconnects. False for an
// empty name, when the library cannot be loaded (no X platform could run
// then either), and when the server does not answer within 5 s. The library
// is loaded into the program, once, before the child starts, and kept there
// for Qt's X platform.
bool XDisplayAnswers(const char* display);

// A Wayland compositor at the display name (the form of WAYLAND_DISPLAY,
// "wayland-0", relative to XDG_RUNTIME_DIR, or an absolute socket path):
// connects to its socket and closes it. False for an empty name, and when the
// connection is not made within 5 s.
bool WaylandDisplayAnswers(const char* display);

// XDisplayAnswers for a program that runs threads: the question is asked on
// a thread of its own, which is left behind where the server has not answered
// within 5 s (it ends with the process). Every such question left behind
// holds a thread and a connection: ask only where the program ends soon
// without an answer.
bool XDisplayAnswersOnThread(const char* display);
