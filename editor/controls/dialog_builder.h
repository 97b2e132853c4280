#pragma once
// Builds the widgets of a dialog template (resources/dialogs) inside a page or dialog.
//
// How a page or dialog is written on it:
//   1. its constructor calls BuildDialog(this, IDD_...): the controls appear as children of the
//      page or dialog, at the template's positions, with the template's texts, in tab order, each
//      with its control id in the property "controlId";
//   2. its DoDataExchange binds its members by control id:
//        OkButton = BindControl<QPushButton>(this, IDC_OK);
//   3. it connects the signals of the controls it handles to its handlers.
// A control that needs its own widget class is made by a ControlFactory; the builder then sets it
// up like any other control.

#include "controls/find_control.h"
#include "resources/dialogs/dialog_template.h"

#include <QRect>

#include <functional>

class QWidget;

// Dialog units of the template font ("MS Shell Dlg" 8 pt at 96 dpi) to pixels: x * 1.5 and
// y * 1.625, position and size each rounded. The one conversion of the editor.
QRect DialogUnitsToPixels(const QRect& units);

// Makes the widget of one control, with parent as its parent; nullptr leaves it to the builder.
using ControlFactory = std::function<QWidget*(const DialogControl& control, QWidget* parent)>;

// Creates the controls of the template as children of host and gives host the template's size
// and font (a modal pop-up also its caption and a title bar without close box).
void BuildDialog(QWidget* host, const DialogTemplate& dialog, const ControlFactory& factory = {});
// The same for the template with resource id templateId, which must exist.
void BuildDialog(QWidget* host, int templateId, const ControlFactory& factory = {});

// The system's font sets some texts a few pixels wider than the template's font did: a static
// text grows away from its aligned edge, a check box or radio button to the right, rather than
// clip them. Other controls are left as they are. The builder fits every control it makes;
// relabelling fits the new text.
void FitControlToText(QWidget* control);

// The control of window with control id id, as a widget of class T. A missing control or one of
// another class is a fault of the program (template and code disagree): it stops here.
template <class T>
T* BindControl(QWidget* window, int id);

// ---------------------------------------------------------------------------------------------

[[noreturn]] void BindControlFailed(QWidget* window, int id, const char* className);

template <class T>
T* BindControl(QWidget* window, int id)
{
    T* control = qobject_cast<T*>(FindControl(window, id));
    if (!control)
        BindControlFailed(window, id, T::staticMetaObject.className());
    return control;
}
