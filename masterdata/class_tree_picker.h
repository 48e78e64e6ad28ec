#pragma once
// A document goods picker with the read-only class tree (DBTreeView) beside
// its list: reloaded and expanded at each opening with its first leaf
// chosen; a class chosen while the class page shows lists its products.
#include "ui/doc_form/goods_picker.h"

class ClassTree;

class ClassTreePicker : public DocGoodsPicker {
    Q_OBJECT
public:
    ClassTreePicker(const DocKind &kind, const PickerStyle &style, QWidget *parent = nullptr);

    ClassTree *DBTreeView;

protected:
    void reloadClasses() override;
    QString selectedClassSn() const override;
};
