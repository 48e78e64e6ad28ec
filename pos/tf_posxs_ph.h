#pragma once
// POS 销售排行: what the till sold over a period ranked by product, by
// cashier and by product class, each as a table and as a bar or pie chart
// of the chosen figure. Kept once created.
#include "ui/dataset.h"
#include "ui/query_form/query_form.h"

class QComboBox;
class QRadioButton;
class QTabBar;
class QueryChart;

class TF_Posxs_Ph : public QueryForm {
    Q_OBJECT
public:
    explicit TF_Posxs_Ph(QWidget *parent = nullptr);

    // The parts of each of the three pages.
    struct Ranking {
        Dataset rows;
        Period period;
        QTabBar *view = nullptr;        // 表格显示 / 图形显示
        QWidget *chartPane = nullptr;
        QueryChart *chart = nullptr;
        QComboBox *content = nullptr;   // 显示内容
        QRadioButton *bars = nullptr, *pie = nullptr;
        QPushButton *print = nullptr;
        const char *labelField = "";
        const char *title = "";
    };
    Ranking ph[3];
    QLineEdit *tKey;
    KeyedCombo *comAdmin;
    ClassBox *tsplb;

    void searchPage(int page);
    // Draws the page's chart from its rows (left as it was when there are none).
    void drawChart(int page);
    void printPage(int page);

protected:
    void activate() override;
    void applyRules() override;

private:
    void resetPage(int page);
    void showView(int page);
    bool m_activating = false;
};

inline TF_Posxs_Ph *F_Posxs_Ph = nullptr;
