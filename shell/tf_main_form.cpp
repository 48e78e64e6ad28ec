#include "shell/tf_main_form.h"
#include "books/para.h"

TF_MainForm *F_MainForm = nullptr;

TF_MainForm::TF_MainForm(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("F_MainForm"));
    setProductInfo();
    setWindowTitle(brandName + productTitle + QLatin1Char(' ') + productVersion);
    resize(1024, 700);
    hide();
}
