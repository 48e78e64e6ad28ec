#pragma once
// The maintenance line dialog ("养护记录设置"): the batch with its stock in the
// warehouse of the form, and the quantity maintained.
#include "care/line_dialog.h"

class TF_Yhjl_Sele : public CareLineDialog {
    Q_OBJECT
public:
    enum class Mode { Add, Modi };
    TF_Yhjl_Sele(Mode mode, const QString &ckSn, const CareBatch &batch, double startQty, QWidget *parent = nullptr);
    Mode mode() const { return m_mode; }
    // The quantity confirmed for the batch, or nothing.
    static std::optional<double> ask(Mode mode, const QString &ckSn, const CareBatch &batch, double startQty,
                                     QWidget *parent);

private:
    TF_Yhjl_Sele(Mode mode, const CareBatchInfo &info, const CareBatch &batch, double startQty, QWidget *parent);
    Mode m_mode;
};
