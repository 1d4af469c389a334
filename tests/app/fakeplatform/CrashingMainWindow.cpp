#include <QMainWindow>

#include <sys/mman.h>
#include <unistd.h>

// Loaded before Qt's libraries, this constructor stands for Qt's own: the
// program's main window crashes as it is made, after Qt's start, with a real
// SIGSEGV, from writing to a page that may not be written.
QMainWindow::QMainWindow(QWidget* /*parent*/, Qt::WindowFlags /*flags*/)
{
    auto* page = static_cast<volatile char*>(
        mmap(nullptr, static_cast<std::size_t>(getpagesize()), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    *page = 0;
}
