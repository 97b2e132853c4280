#pragma once
// Answers the real modal dialogs that the code under test opens, as the user would.
//
//   ModalAnswer<CDialogKeySelect> answer([](CDialogKeySelect& dialog) {
//       ActivateItem(dialog.KeyList, 1);
//       ClickButton(dialog.OkButton);
//   });
//   QTest::mouseClick(page.Keys[0].Button, Qt::LeftButton);  // runs the dialog modally
//   EXPECT_TRUE(answer.Answered());
//
// While the dialog's own event loop runs, a timer polls QApplication::activeModalWidget(). The
// first modal widget that comes is answered once when it is a T. A test fails, and never hangs,
// when no modal widget comes within the time limit, when another class comes (it is closed), or
// when the dialog is still open a time limit after its answer (it is closed).

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

template <class T>
class ModalAnswer {
public:
    explicit ModalAnswer(std::function<void(T&)> answer, int timeoutMs = 5000)
        : Answer(std::move(answer))
        , TimeoutMs(timeoutMs)
    {
        Clock.start();
        Poll.setInterval(5);
        QObject::connect(&Poll, &QTimer::timeout, [this] { Tick(); });
        Poll.start();
    }

    ~ModalAnswer()
    {
        Poll.stop();
        if (State == Waiting)
            ADD_FAILURE() << "no modal " << typeid(T).name() << " was opened";
    }

    ModalAnswer(const ModalAnswer&) = delete;
    ModalAnswer& operator=(const ModalAnswer&) = delete;

    // The answer ran on a dialog of class T.
    bool Answered() const { return State == Closing || State == Done; }

private:
    enum Phase { Waiting, Closing, Done, Failed };

    static void Close(QWidget* widget)
    {
        if (auto* dialog = qobject_cast<QDialog*>(widget))
            dialog->reject();
        else
            widget->close();
    }

    void Finish(Phase phase)
    {
        State = phase;
        Poll.stop();
    }

    void Tick()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (State == Waiting) {
            if (!modal) {
                if (Clock.elapsed() > TimeoutMs) {
                    ADD_FAILURE() << "no modal dialog within " << TimeoutMs << " ms";
                    Finish(Failed);
                }
                return;
            }
            T* dialog = dynamic_cast<T*>(modal);
            if (!dialog) {
                ADD_FAILURE() << "unexpected modal " << modal->metaObject()->className();
                Close(modal);
                Finish(Failed);
                return;
            }
            // Poll on first: the answer may run a nested event loop.
            State = Closing;
            AnsweredDialog = modal;
            // Key events go to the focused control, which only an active window has; under
            // load the dialog may not be active yet when it first shows.
            modal->activateWindow();
            if (!QTest::qWaitForWindowActive(modal, TimeoutMs))
                ADD_FAILURE() << "the modal dialog did not become active";
            Clock.restart();
            Answer(*dialog);
            return;
        }
        if (State == Closing) {
            if (!AnsweredDialog || modal != AnsweredDialog) {
                Finish(Done);
            } else if (Clock.elapsed() > TimeoutMs) {
                ADD_FAILURE() << "the dialog is still open after its answer";
                Close(AnsweredDialog);
                Finish(Done);
            }
        }
    }

    std::function<void(T&)> Answer;
    int TimeoutMs;
    Phase State = Waiting;
    QTimer Poll;
    QElapsedTimer Clock;
    QPointer<QWidget> AnsweredDialog;
};

// Runs dialog modally through its DoModal, answers it with answer, and gives the modal result.
template <class T>
int RunAnswered(T& dialog, std::function<void(T&)> answer)
{
    ModalAnswer<T> modal(std::move(answer));
    const int result = dialog.DoModal();
    EXPECT_TRUE(modal.Answered());
    return result;
}

// Picks item index of a combo box as the user does: opens its list, moves to the item and takes
// it with Enter. Only choices made so raise QComboBox::activated.
inline void ActivateItem(QComboBox* combo, int index)
{
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    view->setCurrentIndex(combo->model()->index(index, combo->modelColumn()));
    QTest::keyPress(view, Qt::Key_Return);
    EXPECT_EQ(combo->currentIndex(), index) << "the list did not take the item";
    if (view->isVisible())
        combo->hidePopup();
}

// Clicks a button with the mouse.
inline void ClickButton(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}
