// A form unit that writes: the check must name each of these lines.
void TF_Written::btnOKClick()
{
    db().exec(QStringLiteral("delete from jxc_smscs"));
    execSql(QStringLiteral("insert into jxc_posfont (font_size) values (?)"), {size});
    Connection &c = db();
    c.exec(QStringLiteral("update jxc_hyxx set hy_jf=? "
                          "where hy_sn=?"), {jf, sn});
    // execSql("delete from jxc_sms") in a comment is no write
    const ResultSet rs = openSelect(QStringLiteral("select * from jxc_posprint limit 1"));
}
