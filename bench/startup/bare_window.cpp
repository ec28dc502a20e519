// The yardsticks for mbusplan's start-up: an empty Qt Widgets window of the same size, and
// with --label the same window showing one label, which adds what any window with text
// pays for the font system.

#include <cstring>

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare Qt window"));
    window.setFixedSize(646, 415);
    if (argc > 1 && std::strcmp(argv[1], "--label") == 0)
        (new QLabel(QStringLiteral("Kabelwiderstand"), &window))->move(24, 16);
    window.show();
    return application.exec();
}
