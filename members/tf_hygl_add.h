#pragma once
// Enrolment of a new member ("增加会员信息"), with an opening top-up paid
// through the fee window: the member and its top-up are stored together once
// the payment is confirmed; a cancelled payment stores nothing and keeps the
// fields.
#include "members/member_editor.h"

class TF_Hygl_Add : public MemberEditor {
    Q_OBJECT
public:
    explicit TF_Hygl_Add(QWidget *parent = nullptr);
    void FormActivate() override;
    void btnSaveClick();
    void photoCapture() override;
    void photoBrowse() override;
    void photoClear() override;
    // The code of the member stored ("" when none was).
    QString enrolled() const { return m_enrolled; }

private:
    QString m_capture; // picture/jxc.jpg taken by the camera
    QString m_enrolled;
};
