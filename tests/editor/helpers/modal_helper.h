#pragma once
// Answers the real modal dialogs that the code under test opens, as the user would, and fails
// the message boxes of code that must show none.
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
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <typeinfo>
#include <vector>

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

// Fails, and closes, every message box that shows while it lives: for code that must show none,
// so that a message that nobody answers fails the test at once instead of waiting for ever.
class NoMessageBox {
public:
    NoMessageBox()
    {
        Poll.setInterval(10);
        QObject::connect(&Poll, &QTimer::timeout, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                ADD_FAILURE() << "unexpected message: " << box->text().toStdString();
                box->reject();
            }
        });
        Poll.start();
    }
    NoMessageBox(const NoMessageBox&) = delete;
    NoMessageBox& operator=(const NoMessageBox&) = delete;

private:
    QTimer Poll;
};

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

// What one message box showed the user.
struct ShownMessageBox {
    QString Text;
    QString Caption;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons Buttons;
    const QWidget* Owner = nullptr;
    bool operator==(const ShownMessageBox&) const = default;
};

inline void PrintTo(const ShownMessageBox& box, std::ostream* out)
{
    *out << "{\"" << box.Text.toStdString() << "\", \"" << box.Caption.toStdString() << "\", icon "
         << int(box.Icon) << ", buttons 0x" << std::hex << box.Buttons.toInt() << std::dec << ", owner "
         << static_cast<const void*>(box.Owner) << '}';
}

// Answers every modal widget that comes while it lives, one after the other, as the user does,
// for code that shows several in a row: a message box with the next of `answers` (a click on
// that button; QMessageBox::Escape presses Escape; OK once the answers have run out), any other
// dialog with `onDialog` (rejected, and a failure, when there is none). Keeps what each message
// box showed, in order. A modal left open a time limit after its answer is closed, and fails.
class ModalAnswers {
public:
    explicit ModalAnswers(std::vector<QMessageBox::StandardButton> answers = {},
                          std::function<void(QDialog&)> onDialog = {}, int timeoutMs = 5000)
        : Answers(std::move(answers))
        , OnDialog(std::move(onDialog))
        , TimeoutMs(timeoutMs)
    {
        Poll.setInterval(2);
        QObject::connect(&Poll, &QTimer::timeout, [this] { Tick(); });
        Poll.start();
    }
    ModalAnswers(const ModalAnswers&) = delete;
    ModalAnswers& operator=(const ModalAnswers&) = delete;

    std::vector<ShownMessageBox> Boxes;  // in the order they came
    int Dialogs = 0;                     // other dialogs answered
    std::function<void(QWidget&)> OnShown;  // runs on each modal before its answer

private:
    void Tick()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (modal == Current) {
            if (Clock.elapsed() > TimeoutMs) {
                ADD_FAILURE() << "a " << modal->metaObject()->className() << " is still open after its answer";
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
                else
                    modal->close();
            }
            return;
        }
        Current = modal;
        Clock.restart();
        modal->activateWindow();
        if (!QTest::qWaitForWindowActive(modal, TimeoutMs))
            ADD_FAILURE() << "the modal widget did not become active";
        if (OnShown)
            OnShown(*modal);
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            Boxes.push_back({box->text(), box->windowTitle(), box->icon(), box->standardButtons(), box->parentWidget()});
            const QMessageBox::StandardButton answer = Next < Answers.size() ? Answers[Next] : QMessageBox::Ok;
            ++Next;
            if (answer == QMessageBox::Escape) {
                QTest::keyClick(box, Qt::Key_Escape);
            } else if (QAbstractButton* button = box->button(answer)) {
                ClickButton(button);
            } else {
                ADD_FAILURE() << "the message box has no button " << int(answer);
                box->reject();
            }
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            ++Dialogs;
            if (OnDialog) {
                OnDialog(*dialog);
            } else {
                ADD_FAILURE() << "unexpected modal " << modal->metaObject()->className();
                dialog->reject();
            }
        } else {
            ADD_FAILURE() << "unexpected modal " << modal->metaObject()->className();
            modal->close();
        }
    }

    std::vector<QMessageBox::StandardButton> Answers;
    std::size_t Next = 0;
    std::function<void(QDialog&)> OnDialog;
    int TimeoutMs;
    QTimer Poll;
    QElapsedTimer Clock;
    QPointer<QWidget> Current;
};
