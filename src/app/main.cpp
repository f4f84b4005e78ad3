#include "app/startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    return runNeloQcm(app, parseCommandLine(QApplication::arguments()));
}
