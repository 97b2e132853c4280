// The anchor of the start-up benchmark: the least a Qt program does to show a main window of a
// given size with a given number of buttons, combo boxes and edits, then quit when it is closed.
//   k4m_minimal_window <width> <height> <buttons> <combo boxes> <edits>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>

#include <algorithm>
#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 6)
        return 2;
    const int width = std::atoi(argv[1]);
    const int height = std::atoi(argv[2]);
    const int counts[] = {std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5])};

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Varnolt - K4M Editor"));
    auto* form = new QWidget(&window);
    window.setCentralWidget(form);
    // The controls in a grid of cells of 40 x 30 pixels, as many as fit on a row.
    int cell = 0;
    const int columns = std::max(1, width / 40);
    for (int kind = 0; kind < 3; ++kind) {
        for (int i = 0; i < counts[kind]; ++i, ++cell) {
            QWidget* control = nullptr;
            if (kind == 0)
                control = new QPushButton(QStringLiteral("K"), form);
            else if (kind == 1)
                control = new QComboBox(form);
            else
                control = new QLineEdit(form);
            control->setGeometry(cell % columns * 40, cell / columns * 30, 38, 28);
        }
    }
    window.setFixedSize(width, height);
    window.show();
    return application.exec();
}
