#pragma once
// The date box of every form: "yyyy-MM-dd" with a calendar pop-up. A press
// anywhere on its arrow opens the calendar and never steps the date (the
// style's frame pixels beside the arrow would step the selected part).
#include <QDateEdit>

class DateBox : public QDateEdit {
public:
    explicit DateBox(QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *e) override;
};
