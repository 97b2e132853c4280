#include "controls/find_control.h"

#include "resources/resource_ids.h"

#include <QList>
#include <QVariant>
#include <QWidget>

int ControlIdOf(const QWidget* widget)
{
    bool ok = false;
    const int id = widget->property(CONTROL_ID_PROPERTY).toInt(&ok);
    return ok ? id : IDC_STATIC;
}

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
                // A widget that the builder did not make has no id, not the id of static texts.
                if (widget->property(CONTROL_ID_PROPERTY).isValid() && ControlIdOf(widget) == id)
                    return widget;
                next.append(widget);
            }
        }
        level = std::move(next);
    }
    return nullptr;
}
