#pragma once
// Settings forms bind each control to a tuning key through its tag: the
// values are shown on load and collected on save. Only the mechanism lives
// here; where the values come from and go to is the caller's business.
#include <QString>
#include <QList>
#include <functional>
#include <optional>

class QWidget;

namespace ui {

// Value of a key, or nullopt when no such key is known.
using SettingLookup = std::function<std::optional<QString>(const QString& key)>;

struct SettingValue {
    QString key;
    QString value;
};

// True for a settings control: a check box, text box, combo box or spin/date box.
bool isSettingsControl(const QWidget* w);

// Shows each tagged control's value, in tab order: a check box is ticked when isYes says so
// (default: "Y" in any case), a text box gets the text. A control whose tag is
// no known key is hidden; a tag met twice shows "Following value TAG is
// duplicated" and hides the later control.
void showSettings(QWidget* form, const SettingLookup& lookup,
                  const std::function<bool(const QString&)>& isYes = {});

// (key, value) of each tagged control that is not hidden, in tab order: "Y"/"N" for check boxes.
QList<SettingValue> collectSettings(QWidget* form);

} // namespace ui
