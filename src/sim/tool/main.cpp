#include "sim/PseudoTerminal.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    orbel::sim::PseudoTerminal pty;
    if (!pty.isOpen())
        return 1;
    QTextStream(stdout) << pty.slavePath() << Qt::endl;
    return app.exec();
}
