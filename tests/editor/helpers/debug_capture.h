#pragma once
// Collects the editor's debugger output (category "k4m.debug") while it lives: turns the category
// on, installs a message handler, and sets both back when it goes. Other messages pass on to the
// handler that was there before. One capture at a time.

#include "controls/debug_output.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

class DebugCapture {
public:
    DebugCapture()
        : WasEnabled(Category().isDebugEnabled())
        , Previous(qInstallMessageHandler(&DebugCapture::Handle))
    {
        Active() = this;
        Category().setEnabled(QtDebugMsg, true);
    }

    ~DebugCapture()
    {
        Category().setEnabled(QtDebugMsg, WasEnabled);
        qInstallMessageHandler(Previous);
        Active() = nullptr;
    }

    DebugCapture(const DebugCapture&) = delete;
    DebugCapture& operator=(const DebugCapture&) = delete;

    // Every text written so far, one entry per DebugOutput call, as it was written.
    const QStringList& Texts() const { return Collected; }
    void Clear() { Collected.clear(); }

private:
    static QLoggingCategory& Category() { return const_cast<QLoggingCategory&>(k4mDebug()); }
    static DebugCapture*& Active()
    {
        static DebugCapture* active = nullptr;
        return active;
    }

    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        DebugCapture* capture = Active();
        if (capture && context.category && qstrcmp(context.category, Category().categoryName()) == 0) {
            capture->Collected.append(message);
            return;
        }
        if (capture && capture->Previous)
            capture->Previous(type, context, message);
    }

    bool WasEnabled;
    QtMessageHandler Previous;
    QStringList Collected;
};
