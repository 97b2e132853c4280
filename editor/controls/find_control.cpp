#include "controls/find_control.h"

#include <QList>
#include <QVariant>
#include <QWidget>

namespace {

bool HasControlId(const QObject* object, int id)
{
    const QVariant value = object->property(CONTROL_ID_PROPERTY);
    bool ok = false;
    const int controlId = value.toInt(&ok);
    return value.isValid() && ok && controlId == id;
}

}  // namespace

QWidget* FindControl(QWidget* window, int id)
{
    if (!window)
        return nullptr;
    // Level by level, so a control of the window itself wins over one of an embedded page.
    QList<QWidget*> level{window};
    while (!level.isEmpty()) {
        QList<QWidget*> next;
        for (QWidget* parent : level) {
            for (QObject* child : parent->children()) {
                auto* widget = qobject_cast<QWidget*>(child);
                if (!widget || widget->isWindow())
                    continue;
                if (HasControlId(widget, id))
                    return widget;
                next.append(widget);
            }
        }
        level = std::move(next);
    }
    return nullptr;
}
