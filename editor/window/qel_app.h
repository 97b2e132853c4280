#pragma once
// The application: start-up with the one main window, the command line, exit, and the About
// command. It runs inside the program's QApplication.
//
// The command line takes Qt's own options (QApplication has removed them) and otherwise one file
// name, the first argument that does not begin with "-". That file is opened for reading and
// closed again unread: the editor starts with the empty configuration in every case.

#include <QStringList>
#include <QTranslator>

#include <memory>

class CMainFrame;
class CQelDoc;

class CQelApp {
public:
    CQelApp();
    ~CQelApp();
    CQelApp(const CQelApp&) = delete;
    CQelApp& operator=(const CQelApp&) = delete;

    // Creates the document and the main window and shows the window; arguments as
    // QCoreApplication::arguments() gives them. False, without a window, when start-up ends: a
    // named file that cannot be opened has been reported then.
    bool InitInstance(const QStringList& arguments);
    // Destroys the window and the document; returns status as the process's exit status.
    int ExitInstance(int status);
    // Start-up, the event loop until the window is closed, and exit; the process's exit status
    // (not 0 when start-up ended).
    int Run();

    // The About dialog, modally.
    static void OnAppAbout();

    // Qt's own texts (standard buttons, file dialogs) in the language of locale, from the
    // system's Qt translations, installed in the application; null when there are none for it.
    static std::unique_ptr<QTranslator> InstallPlatformTexts(const QLocale& locale);

    CMainFrame* MainFrame() const { return Frame.get(); }

private:
    bool OpenDocumentFile(const QString& path);

    std::unique_ptr<QTranslator> PlatformTexts;
    std::unique_ptr<CQelDoc> Document;
    std::unique_ptr<CMainFrame> Frame;
};
