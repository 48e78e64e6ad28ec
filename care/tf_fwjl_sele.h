#pragma once
// The service line dialog ("售后服务记录设置"): the batch with the quantity
// sold to the customer (unknown when a cart line is changed), and the
// quantity served.
#include "care/line_dialog.h"

class TF_Fwjl_Sele : public CareLineDialog {
    Q_OBJECT
public:
    enum class Mode { Add, Modi };
    // soldQty: the quantity of the sales line the batch was listed with; none when changing a cart line.
    TF_Fwjl_Sele(Mode mode, const CareBatch &batch, std::optional<double> soldQty, double startQty,
                 QWidget *parent = nullptr);
    Mode mode() const { return m_mode; }
    static std::optional<double> ask(Mode mode, const CareBatch &batch, std::optional<double> soldQty, double startQty,
                                     QWidget *parent);

private:
    Mode m_mode;
};
