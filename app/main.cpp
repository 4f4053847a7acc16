#include "startup/first.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VQ Store"));
    if (!first::Main())
        return 0;
    return QApplication::exec();
}
