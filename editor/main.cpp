// The editor's program: Qt's application object, then the editor's own.

#include "window/qel_app.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    CQelApp app;
    return app.Run();
}
