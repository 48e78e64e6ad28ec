// The SMS gateway client against a gateway the test starts on 127.0.0.1.
#include "tests/support/gateway_server.h"
#include "tests/members/member_fixture.h"
#include "members/sms_send.h"

#include <QTimer>

class SmsSendTest : public MemberTest {
public:
    void SetUp() override
    {
        MemberTest::SetUp();
        csSms = "True";
        smsUser = "acct";
        smsPwd = "p&ss=秘";
        smsSign = "康达";
        setGateway(server.address(), "UTF-8");
        sms::setNoticeHandler([this](const QString &t) { notices << t; });
    }
    void TearDown() override
    {
        sms::setNoticeHandler(nullptr);
        sms::setTimeoutMs(10000);
        MemberTest::TearDown();
    }
    void setGateway(const QString &host, const QString &charset)
    {
        execSql("delete from jxc_smscs");
        execSql("insert into jxc_smscs (sms_sign,sms_user,sms_pwd,sms_host,sms_charset) values (?,?,?,?,?)",
                {smsSign, smsUser, smsPwd, host, charset});
    }
    QString lastRowStatus() { return queryScalar("select sms_zt from jxc_smshy order by id desc limit 1"); }
    QString logText() { return rowsText(openSelect("select log_note from jxc_log")); }

    GatewayServer server;
    QStringList notices;
};

TEST_F(SmsSendTest, FormPostInOrderInBothCharacterSets)
{
    const QString text = "尊敬的张三 您好：余额100&积分=5%【康达】";
    for (const char *cs : {"UTF-8", "GBK"}) {
        setGateway(server.address(), cs);
        const sms::Result r = sms::sendSms(text, "13800000001");
        ASSERT_TRUE(r.sent()) << r.statusText().toStdString();
        const GatewayRequest &q = server.requests.last();
        EXPECT_EQ(q.method, "POST");
        EXPECT_EQ(q.path, "/shortMessage?");
        EXPECT_EQ(q.contentType, "application/x-www-form-urlencoded");
        EXPECT_EQ(q.names(), (QList<QByteArray>{"username", "passwd", "phone", "msg", "needstatus", "port", "sendtime"}));
        EXPECT_EQ(q.rawValue("username"), "acct");
        EXPECT_EQ(q.rawValue("phone"), "13800000001");
        EXPECT_EQ(q.rawValue("needstatus"), "true");
        EXPECT_EQ(q.rawValue("port"), "");
        EXPECT_EQ(q.rawValue("sendtime"), "");
        if (QByteArray(cs) == "UTF-8") {
            EXPECT_EQ(QString::fromUtf8(q.rawValue("msg")), text);
            EXPECT_EQ(QString::fromUtf8(q.rawValue("passwd")), smsPwd);
        } else {
            EXPECT_EQ(q.rawValue("msg"), sms::encodeText(text, "GBK"));
            // 尊 in GBK is D7 F0.
            EXPECT_TRUE(q.rawValue("msg").startsWith("\xD7\xF0"));
        }
    }
    EXPECT_EQ(server.requests.size(), 2);
}

TEST_F(SmsSendTest, GuardsSendNothing)
{
    struct Case {
        std::function<void(SmsSendTest *)> set;
        const char *reason;
    };
    const Case cases[] = {
        {[](SmsSendTest *) { csSms = "False"; }, "短信发送没有开启"},
        {[](SmsSendTest *) { smsUser = ""; }, "没有短信账号"},
        {[](SmsSendTest *) { smsPwd = ""; }, "没有短信密码"},
        {[](SmsSendTest *t) { t->setGateway("", "UTF-8"); }, "没有网关地址"},
    };
    for (const Case &c : cases) {
        csSms = "True";
        smsUser = "acct";
        smsPwd = "p&ss=秘";
        setGateway(server.address(), "UTF-8");
        c.set(this);
        const sms::Result r = sms::sendSms("x", "13800000001");
        EXPECT_EQ(r.statusText(), QStringLiteral("未发送：") + c.reason);
    }
    setGateway(server.address(), "UTF-8");
    EXPECT_EQ(sms::sendSms("x", " ").statusText(), "未发送：没有手机号码");
    EXPECT_TRUE(server.requests.isEmpty());
    EXPECT_EQ(sms::gatewayUrl("gw.example"), "http://gw.example:8500/shortMessage?");
    EXPECT_EQ(sms::gatewayUrl("http://gw.example:9000/"), "http://gw.example:9000/shortMessage?");
    // the password and the members' numbers never cross in clear when https is asked for
    EXPECT_EQ(sms::gatewayUrl("https://gw.example"), "https://gw.example/shortMessage?");
    EXPECT_EQ(sms::gatewayUrl("HTTPS://gw.example:8443/"), "https://gw.example:8443/shortMessage?");
}

TEST_F(SmsSendTest, FailuresGiveAFailedRowANoticeAndALogLine)
{
    addMember("100002", "8001");
    // HTTP 500.
    server.status = [](int, const GatewayRequest &) { return 500; };
    sms::Result r = sms::sendMemberSms("100002", "13800000001", "a");
    EXPECT_EQ(r.statusText(), "发送失败：网关返回 HTTP 500");
    EXPECT_EQ(lastRowStatus(), "发送失败：网关返回 HTTP 500");

    // A request that reached the gateway is never sent again: a server that
    // never answers, or drops the connection once it has the request, leaves
    // the outcome unknown (the window's events running meanwhile).
    for (int code : {-1, -2}) {
        const qsizetype before = server.requests.size();
        server.status = [code](int, const GatewayRequest &) { return code; };
        // Only the gateway that never answers waits for the time-out; every
        // other request keeps the full one, so a slow machine cannot turn
        // an answer into an unknown outcome.
        sms::setTimeoutMs(code == -1 ? 1500 : 10000);
        // The tick belongs to this round: a send that is over before it
        // fires (the dropped connection) takes it along, so it never writes
        // into a later round or test.
        bool ticked = false;
        QTimer tick;
        tick.setSingleShot(true);
        QObject::connect(&tick, &QTimer::timeout, [&] { ticked = true; });
        tick.start(100);
        r = sms::sendMemberSms("100002", "13800000001", "b");
        EXPECT_TRUE(ticked || code == -2);
        EXPECT_EQ(lastRowStatus(), "发送结果未知") << code;
        EXPECT_EQ(server.requests.size(), before + 1) << code;
    }

    // A refused connection is tried once more, then fails.
    QTcpServer closed;
    closed.listen(QHostAddress("127.0.0.1"), 0);
    const quint16 port = closed.serverPort();
    closed.close();
    setGateway(QStringLiteral("127.0.0.1:%1").arg(port), "UTF-8");
    r = sms::sendMemberSms("100002", "13800000001", "c");
    EXPECT_EQ(lastRowStatus(), "发送失败：无法连接网关");

    EXPECT_EQ(notices.size(), 4);
    EXPECT_EQ(queryScalar("select count(*) from jxc_log where log_note like '短信发送失败：13800000001%'"), "4");
    EXPECT_EQ(queryScalar("select count(*) from jxc_smshy"), "4");
    // The password is in no log line, no stored row and no notice.
    EXPECT_FALSE(logText().contains("p&ss"));
    EXPECT_FALSE(rowsText(openSelect("select * from jxc_smshy")).contains("p&ss"));
    EXPECT_FALSE(notices.join('\n').contains("p&ss"));
    for (const GatewayRequest &q : server.requests) EXPECT_FALSE(q.path.contains("pass"));
}

TEST_F(SmsSendTest, RecoveredServerAndOutcomesOfTheSingleMessages)
{
    addMember("100002", "8001");
    server.status = [](int n, const GatewayRequest &) { return n == 0 ? 500 : 200; };
    EXPECT_FALSE(sms::sendMemberSms("100002", "13800000001", "a").sent());
    EXPECT_TRUE(sms::sendMemberSms("100002", "13800000001", "a").sent());
    csSms = "False";
    EXPECT_EQ(sms::sendMemberSms("100002", "13800000001", "a").outcome, sms::Outcome::NotSent);
    EXPECT_EQ(rowsText(openSelect("select gl_djh,sms_zt from jxc_smshy order by id")),
              "SM26031510001|发送失败：网关返回 HTTP 500\nSM26031510002|已发送\nSM26031510003|未发送：短信发送没有开启");
    EXPECT_EQ(notices.size(), 1);
}

TEST_F(SmsSendTest, TemplatesAreFilledWithoutRegardToCase)
{
    EXPECT_EQ(sms::fillTemplate("尊敬的{HYNAME}，{hyname}：余额{CzKjE}", {{"{hyname}", "张三"}, {"{czkje}", "12.5"}}),
              "尊敬的张三，张三：余额12.5【康达】");
}
