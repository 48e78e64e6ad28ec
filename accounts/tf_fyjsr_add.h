/*
 * Expense record dialog: RecordDialog fixed to RecordSide::Expense.
 */
#pragma once
// "费用信息" (see record_dialog.h).
#include "accounts/record_dialog.h"

class TF_Fyjsr_Add : public RecordDialog {
    Q_OBJECT
public:
    explicit TF_Fyjsr_Add(DialogMode mode = DialogMode::Add, qlonglong rowId = 0, QWidget *parent = nullptr)
        : RecordDialog(RecordSide::Expense, mode, rowId, parent) {}
};
