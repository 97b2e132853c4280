#pragma once
// Stands in for the main frame until the editor has one: a main window of that class name with
// the language property that pages and dialogs read.

#include <QMainWindow>
#include <QString>

class CMainFrame : public QMainWindow {
    Q_OBJECT
    Q_PROPERTY(QString LanguageCode MEMBER LanguageCode)
public:
    QString LanguageCode;
};
