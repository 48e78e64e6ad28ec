/*
 * Income record dialog: RecordDialog fixed to RecordSide::Income.
 */
#pragma once
// "收入信息" (see record_dialog.h).
#include "accounts/record_dialog.h"

class TF_Fyjsr_Add1 : public RecordDialog {
    Q_OBJECT
public:
    explicit TF_Fyjsr_Add1(DialogMode mode = DialogMode::Add, qlonglong rowId = 0, QWidget *parent = nullptr)
        : RecordDialog(RecordSide::Income, mode, rowId, parent) {}
};
