#pragma once
// The single-line field of the two settings pages: drops typed characters outside its allowed
// set, stops typing at a maximum length, paints black on white and reads its text as a number.

#include <QLineEdit>

class CHexEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit CHexEdit(QWidget* parent = nullptr);

    void SetAllowedChars(const QString& chars);
    // The text as a decimal number.
    int GetValue() const;
};
