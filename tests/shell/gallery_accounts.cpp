/*
 * Gives the gallery one named opener per expense or income dialog: each entry pairs a form name
 * with a lambda that builds that dialog on the stack and shows it modally.
 */
#include "tests/shell/gallery_accounts.h"
#include "accounts/record_dialog.h"
#include "accounts/tf_fylx.h"
#include "accounts/tf_fylx_sele.h"

std::vector<std::pair<const char *, std::function<void()>>> expenseDialogOpeners()
{
    return {
        {"F_Fyjsr_Add", [] { RecordDialog(RecordSide::Expense, DialogMode::Add, 0, nullptr).showModal(); }},
        {"F_Fyjsr_Add1", [] { RecordDialog(RecordSide::Income, DialogMode::Add, 0, nullptr).showModal(); }},
        {"TF_Fylx", [] { TF_Fylx(RecordSide::Expense).showModal(); }},
        {"TF_Fylx_Sele", [] { TF_Fylx_Sele(RecordSide::Expense, 0).showModal(); }},
    };
}
