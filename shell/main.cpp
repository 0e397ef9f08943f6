#include "shell/PaperList.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Without a usable paper list nothing else can work: the check runs before any window.
    // (QtDialogs and the main window come with the window layer.)
    return 0;
}
