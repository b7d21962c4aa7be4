#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Программа-конфигуратор"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Программа конфигуратора"));
    window.show();
    return app.exec();
}
