#!/usr/bin/env python3
"""Writes the list templates of the statistics windows into dist/report/.

One table row per template: its file, title, report dataset, the header line
and the columns. The templates are plain XML (printing/FORMAT.md) and may be
edited afterwards by hand or in the designer; this script only makes the
first set. Run from the repository root:  python3 tools/gen_list_templates.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_report_templates import C, OUT, band, fit, report, text  # noqa: E402

WIDE = 'paper="sheet" width="297" height="210" margins="10,8,10,8" fontSize="9"'
WIDE_W = 277
COMPANY = ('comName', 'comTele', 'comLxr', 'comNote', 'comAddress')


def listing(fname, title, ds, cols, sub='查询日期：[date1] 至 [date2]', variables=()):
    cols = fit([C('序号', '#line', 10, 'center')] + cols, WIDE_W)
    head = text(0, 0, WIDE_W, 9, '[comName]' + title, align='center', size='15', bold='true')
    head += text(0, 10, WIDE_W / 2, 5, sub)
    head += text(WIDE_W / 2, 10, WIDE_W / 2, 5, '电话：[comTele]  地址：[comAddress]', align='right')
    caps = rows = sums = ''
    x = 0
    label_w = 0
    first_total = next((i for i, c in enumerate(cols) if c.total), None)
    for i, c in enumerate(cols):
        caps += text(x, 0, c.width, 7, c.caption, frame='ltrb', align='center', bold='true')
        value = '[%s]' % c.field if c.field.startswith('#') else '[%s.%s]' % (ds, c.field)
        a = {'frame': 'ltrb', 'align': c.align}
        if c.fmt:
            a['format'] = c.fmt
        else:
            a['stretch'] = 'true'
        rows += text(x, 0, c.width, 6, value, **a)
        if first_total is not None and i < first_total:
            label_w += c.width
        elif c.total:
            sums += text(x, 0, c.width, 7, '[sum(%s.%s)]' % (ds, c.field), frame='ltrb', align='right', format=c.fmt)
        else:
            sums += text(x, 0, c.width, 7, '', frame='ltrb')
        x += c.width
    bands = [band('reportTitle', 16, head), band('columnHeader', 7, caps), band('masterData', 6, rows, dataset=ds)]
    if first_total is not None:
        sums = text(0, 0, label_w, 7, '合计（[count(%s)]笔）' % ds, frame='ltrb', align='center') + sums
        bands.append(band('reportSummary', 7, sums))
    bands.append(band('pageFooter', 6, text(0, 0, WIDE_W, 6, '第[#page]页 共[#pages]页', align='center')))
    names = list(COMPANY) + ['date1', 'date2'] + list(variables)
    with open(os.path.join(OUT, fname), 'w', encoding='utf-8') as f:
        f.write(report('[comName]' + title, WIDE, [(n, '') for n in names], bands))


def goods(*extra):
    return [C('商品编号', 'g_sn', 20), C('商品名称', 'g_name', 34), C('单位', 'dw_name', 9, 'center'),
            C('规格型号', 'gg_name', 20)] + list(extra)


def summaries():
    listing('jxctjhzb.fr3', '进销存汇总表', 'jxctjhzb',
            goods(C('上期数量', 'gl_kc', 15, 'qty', True), C('上期金额', 'gl_kczje', 18, 'money', True),
                  C('入库数量', 'rksl', 15, 'qty', True), C('入库金额', 'rkzje', 18, 'money', True),
                  C('出库数量', 'cksl', 15, 'qty', True), C('出库金额', 'ckzje', 18, 'money', True),
                  C('期末数量', 'glkc', 15, 'qty', True), C('期末成本额', 'glkczje', 18, 'money', True)),
            sub='仓库：[ckName]  查询日期：[date1] 至 [date2]', variables=('ckName',))
    listing('jxctjmxb.fr3', '进销存明细表', 'jxctjmxb',
            [C('单据号', 'gl_djh', 24), C('开单日期', 'gl_kdrq', 20), C('单据类型', 'dnote', 16),
             C('商品编号', 'g_sn', 18), C('商品名称', 'g_name', 30), C('仓库', 'ck_name', 16),
             C('入库单价', 'rkdj', 14, 'price'), C('入库数量', 'rksl', 13, 'qty', True),
             C('入库金额', 'rkje', 16, 'money', True), C('出库单价', 'ckdj', 14, 'price'),
             C('出库数量', 'cksl', 13, 'qty', True), C('出库金额', 'ckje', 16, 'money', True),
             C('结存数量', 'gl_kc', 13, 'qty'), C('结存成本额', 'gl_kczje', 16, 'money')],
            sub='仓库：[ckName]  查询日期：[date1] 至 [date2]', variables=('ckName',))


def salesmen():
    listing('ywyxsdjb.fr3', '[title]', 'ywyxsdjb',
            [C('单据号', 'djh', 24), C('开单日期', 'rq', 20), C('单据说明', 'fktype', 16), C('客户名称', 'khname', 36),
             C('业务员', 'uname', 16), C('仓库名称', 'ckname', 18), C('应付金额', 'yfje', 18, 'money', True),
             C('实付金额', 'sfje', 18, 'money', True), C('毛利', 'lr', 16, 'money', True), C('备注', 'dnote', 30)],
            variables=('title',))
    listing('ywyxshzb.fr3', '[title]', 'ywyxshzb',
            goods(C('业务员', 'u_name', 16), C('销售数量', 'sl', 15, 'qty', True), C('金额', 'je', 18, 'money', True),
                  C('税额', 'taxje', 16, 'money', True), C('销售总金额', 'zje', 18, 'money', True),
                  C('毛利', 'lr', 16, 'money', True), C('库存数量', 'g_kc', 15, 'qty')),
            variables=('title',))
    listing('ywyxsmxb.fr3', '[title]', 'ywyxsmxb',
            [C('单据号', 'gl_djh', 24), C('销售日期', 'gl_kdrq', 20), C('客户名称', 'ghs_name', 30),
             C('业务员', 'u_name', 14)] +
            goods(C('单价', 'gl_dj', 14, 'price'), C('数量', 'gl_sl', 13, 'qty', True),
                  C('总金额', 'gl_zje', 17, 'money', True), C('毛利', 'gl_lr', 15, 'money', True)),
            variables=('title',))
    listing('ywyxstc.fr3', '业务员提成汇总表', 'ywyxstc',
            [C('业务员编号', 'g_sn', 18), C('业务员姓名', 'hz_txt1', 18), C('统计类别', 'hz_txt2', 34),
             C('销售金额', 'hz_kc', 18, 'money', True), C('可提成金额', 'hz_kczje', 18, 'money', True),
             C('销售毛利', 'hz_rksl', 18, 'money', True), C('可提成毛利', 'hz_rkzje', 18, 'money', True),
             C('提成数量', 'hz_cksl', 15, 'qty', True), C('提成比例', 'hz_glkczje', 14, 'price'),
             C('提成金额', 'hz_ckzje', 18, 'money', True)])
    listing('ywylrtc.fr3', '业务员提成明细表', 'ywylrtc',
            [C('业务员', 'u_name', 14), C('提成方式', 'tcfs', 34), C('单据号', 'gl_djh', 24),
             C('开单日期', 'gl_kdrq', 20), C('客户名称', 'ghs_name', 26), C('商品名称', 'g_name', 26),
             C('销售数量', 'gl_sl', 13, 'qty', True), C('销售金额', 'gl_zje', 17, 'money', True),
             C('提成毛利', 'gl_lr', 16, 'money', True), C('提成比例', 'u_tc', 13, 'price'),
             C('提成金额', 'tcje', 16, 'money', True)])


def movement(*extra):
    return [C('单据号', 'gl_djh', 24), C('日期', 'gl_kdrq', 22), C('相关单位', 'ghs_name', 30)] + goods(*extra)


def statistics():
    flows = [('rktjb', '入库统计表'), ('thtjb', '退货统计表'), ('cktjb', '出库统计表'), ('tktjb', '退库统计表')]
    for ds, title in flows:
        listing(ds + '.fr3', title, ds,
                movement(C('单价', 'gl_dj', 14, 'price'), C('数量', 'gl_sl', 13, 'qty', True),
                         C('总金额', 'gl_zje', 17, 'money', True), C('仓库名称', 'ck_name', 18), C('备注', 'gl_bz', 24)))
    for ds, title, who in (('fhdzd', '发货对账单', 'kh'), ('shdzd', '收货对账单', 'ghs')):
        label = '客户' if who == 'kh' else '供货商'
        sub = '%s：[%sName]  联系人：[%sLxr]  电话：[%sTele]  地址：[%sAddress]  日期：[date1] 至 [date2]' % (
            label, who, who, who, who)
        listing(ds + '.fr3', title, ds,
                movement(C('单价', 'gl_dj', 14, 'price'), C('数量', 'gl_sl', 13, 'qty', True),
                         C('税额', 'gl_taxje', 15, 'money', True), C('总金额', 'gl_zje', 17, 'money', True),
                         C('备注', 'gl_bz', 22)),
                sub=sub, variables=('title', who + 'Name', who + 'Lxr', who + 'Tele', who + 'Address'))
    listing('fhcbdjb.fr3', '发货成本统计', 'fhcbdjb',
            movement(C('成本价', 'gl_cbj', 14, 'price'), C('数量', 'gl_sl', 13, 'qty', True),
                     C('总金额', 'gl_zje', 17, 'money', True), C('总成本', 'zje', 17, 'money', True)),
            variables=('title',))
    listing('fhcbhzb.fr3', '发货成本汇总表', 'fhcbhzb',
            [C('相关单位', 'ghs_name', 40)] + goods(C('注册证号', 'color_name', 24), C('数量', 'zsl', 15, 'qty', True),
                                                  C('成本', 'zje', 20, 'money', True)))
    listing('xsmldjb.fr3', '销售毛利单据表', 'xsmldjb',
            movement(C('数量', 'gl_sl', 13, 'qty', True), C('销售额', 'gl_zje', 17, 'money', True),
                     C('成本额', 'glcbj', 17, 'money', True), C('毛利', 'xslr', 16, 'money', True),
                     C('毛利率', 'lrl', 13, 'money')))
    listing('xsmlhzb.fr3', '销售毛利汇总表', 'xsmlhzb',
            [C('客户名称', 'kh_name', 36)] + goods(C('销售数量', 'zsl', 15, 'qty', True), C('销售额', 'zje', 18, 'money', True),
                                                  C('销售成本', 'glzcb', 18, 'money', True), C('毛利', 'zlr', 16, 'money', True),
                                                  C('毛利率', 'lrl', 13, 'money')))


def production_lists():
    """The pending list and the three query views of production receipts and returns."""
    for base, word, dept, date, qty, cost in (('scrk', '生产入库', '生产部门', '生产日期', '生产数量', '生产成本'),
                                              ('sctk', '次品返工', '返工部门', '返工日期', '返工数量', '退库成本')):
        listing(base + 'dsh.fr3', '待审核' + word + '单', base + 'dsh',
                [C('单据号', 'gl_djh', 30), C(date, 'sc_rq', 28), C(cost, 'sc_yfje', 20, 'money', True),
                 C('仓库名称', 'ck_name', 26), C(dept, 'de_name', 26), C('经办人', 'u_name', 18), C('操作员', 'a_name', 18),
                 C('备注', 'sc_note', 40)], sub='待审核单据')
        listing(base + 'djb.fr3', word + '单据表', base + 'djb',
                [C('单据号', 'djh', 30), C(date, 'rq', 28), C(qty, 'zsl', 16, 'qty', True), C(cost, 'yfje', 20, 'money', True),
                 C(dept, 'de_name', 26),
                 C('仓库名称', 'ck_name', 26), C('经办人', 'u_name', 18), C('操作员', 'a_name', 18), C('审核人', 'checker', 18),
                 C('审核日期', 'chkrq', 20), C('备注', 'dnote', 36)])
        listing(base + 'hzb.fr3', word + '汇总表', base + 'hzb',
                [C(dept, 'de_name', 26)] +
                goods(C('注册证号', 'color_name', 24), C(qty, 'sl', 16, 'qty', True), C('总成本', 'zje', 20, 'money', True)))
        listing(base + 'mxb.fr3', word + '明细表', base + 'mxb',
                [C('单据号', 'gl_djh', 28), C('开单日期', 'gl_kdrq', 26)] +
                goods(C('单价', 'gl_dj', 14, 'price'), C('数量', 'gl_sl', 13, 'qty', True),
                      C('总成本', 'gl_zje', 17, 'money', True), C(dept, 'ghs_name', 22), C('仓库名称', 'ck_name', 20),
                      C('批号', 't_ph', 18), C('有效期', 't_yxq', 14)))


def stock_documents():
    """The stocktake's lists and the split and bundle lists (pending, query and its views)."""
    pending = '待审核单据'
    listing('kcpddsh.fr3', '待审核库存盘点单', 'kcpddsh',
            [C('单据号', 'gl_djh', 26), C('盘点日期', 'pd_rq', 24), C('盘点数量', 'pd_sl', 15, 'qty', True),
             C('库存数量', 'kc_sl', 15, 'qty', True), C('差异数量', 'cysl', 15, 'qty', True), C('仓库名称', 'ck_name', 20),
             C('操作员', 'a_name', 14), C('备注', 'pd_note', 30)], sub=pending)
    listing('kcpddjb.fr3', '库存盘点单据表', 'kcpddjb',
            [C('单据号', 'djh', 26), C('盘点日期', 'rq', 24), C('盘点数量', 'pd_sl', 15, 'qty', True),
             C('库存数量', 'kc_sl', 15, 'qty', True), C('差异数量', 'cysl', 15, 'qty', True), C('仓库名称', 'ck_name', 20),
             C('操作员', 'a_name', 14), C('审核人', 'checker', 14), C('审核日期', 'chkrq', 22), C('备注', 'dnote', 26)])
    listing('kcpdmxb.fr3', '库存盘点明细表', 'kcpdmxb',
            [C('单据号', 'gl_djh', 26), C('盘点日期', 'gl_kdrq', 22)] +
            goods(C('盘点数量', 'gl_sysl', 14, 'qty', True), C('库存数量', 'kc_sl', 14, 'qty', True),
                  C('差异数量', 'gl_sl', 14, 'qty', True), C('核算单价', 'gl_dj', 14, 'price'),
                  C('盈亏金额', 'gl_zje', 16, 'money', True), C('仓库名称', 'ck_name', 18), C('审核人', 'gl_checker', 14)))
    for p, name, day, ck, lines_ck in (('cf', '商品拆分', '拆分日期', '出库仓库', '入库仓库'),
                                       ('kb', '商品捆绑', '捆绑日期', '入库仓库', '出库仓库')):
        head = [C('商品编号', 'g_sn', 20), C('商品名称', 'g_name', 34), C('成本价', 'hcbj', 15, 'price'),
                C('数量', 'hsl', 13, 'qty', True), C('总金额', 'hzje', 17, 'money', True)]
        listing('%sddsh.fr3' % p, '待审核%s单' % name, '%sddsh' % p,
                [C('单据号', 'gl_djh', 26), C(day, '%s_%srq' % (p, p), 22), C(ck, 'ck_name', 18)] + head +
                [C('经办人', 'u_name', 14), C('操作员', 'a_name', 14), C('备注', '%s_note' % p, 24)], sub=pending)
        checked = [C('审核人', 'checker', 14), C('审核日期', 'chkrq', 22)] if p == 'cf' else []
        listing('%sdcx.fr3' % p, '%s查询表' % name, '%sdcx' % p,
                [C('单据号', 'djh', 26), C(day, 'rq', 22), C(ck, 'ck_name', 18)] + head + checked +
                [C('经办人', 'u_name', 14), C('操作员', 'a_name', 14), C('备注', 'dnote', 24)])
        listing('%sdhzb.fr3' % p, '%s汇总表' % name, '%sdhzb' % p,
                goods(C('数量', 'sl', 15, 'qty', True), C('总金额', 'zje', 18, 'money', True)))
        listing('%sdmxb.fr3' % p, '%s明细表' % name, '%sdmxb' % p,
                [C('单据号', 'gl_djh', 26), C('日期', 'gl_kdrq', 22)] +
                goods(C('单价', 'gl_dj', 14, 'price'), C('数量', 'gl_sl', 13, 'qty', True),
                      C('总金额', 'gl_zje', 17, 'money', True), C(lines_ck, 'ck_name', 18), C('经办人', 'u_name', 14)))


def requisitions():
    """The lists of the department requisition and return forms."""
    for stem, word, dept in (('bmly', '领用', '领用部门'), ('bmth', '退回', '退回部门')):
        listing(stem + 'dsh.fr3', '待审核部门%s单' % word, stem + 'dsh',
                [C('单据号', 'gl_djh', 26), C('开单日期', 'ly_rq', 24), C(dept, 'de_name', 26), C('仓库名称', 'ck_name', 20),
                 C('总成本', 'ly_zje', 20, 'money', True), C('经办人', 'u_name', 16), C('操作员', 'a_name', 16),
                 C('备注', 'ly_note', 40)], sub='')
        listing(stem + 'djb.fr3', '[bTitle]', stem + 'djb',
                [C('单据号', 'djh', 26), C('%s日期' % word, 'rq', 24), C(dept, 'de_name', 26), C('仓库名称', 'ck_name', 20),
                 C('总成本', 'zje', 20, 'money', True), C('审核人', 'checker', 16), C('审核日期', 'chkrq', 18), C('经办人', 'u_name', 16), C('操作员', 'a_name', 16),
                 C('备注', 'dnote', 40)], variables=('bTitle',))
        listing(stem + 'hzb.fr3', '部门%s汇总表' % word, stem + 'hzb',
                goods(C('注册证号', 'color_name', 24), C('总数量', 'sl', 16, 'qty', True), C('总成本', 'zje', 20, 'money', True)))
        listing(stem + 'mxb.fr3', '部门%s明细表' % word, stem + 'mxb',
                [C('单据号', 'gl_djh', 24), C('%s日期' % word, 'gl_kdrq', 22), C(dept, 'ghs_name', 20)] +
                goods(C('单价', 'gl_dj', 14, 'price'), C('数量', 'gl_sl', 13, 'qty', True),
                      C('总成本', 'gl_zje', 17, 'money', True), C('仓库', 'ck_name', 16), C('批号', 't_ph', 16),
                      C('备注', 'gl_bz', 20)))
    listing('bmlyhzbbm.fr3', '部门领用部门汇总表', 'bmlyhzbbm',
            [C('领用单位', 'de_name', 60), C('总数量', 'sl', 30, 'qty', True), C('总成本', 'zje', 30, 'money', True)])
    listing('bmlycx.fr3', '部门领用综合查询', 'bmlycx',
            [C('单据号', 'gl_djh', 24), C('领用日期', 'ly_rq', 22), C('领用部门', 'de_name', 18)] +
            goods(C('单价', 'ly_dj', 13, 'price'), C('领用数量', 'ly_sl', 13, 'qty', True),
                  C('退回数量', 'ly_hhsl', 13, 'qty', True), C('消耗数量', 'ly_qxsl', 13, 'qty', True),
                  C('总金额', 'ly_zje', 16, 'money', True), C('说明', 't_ph', 18)))


if __name__ == '__main__':
    os.makedirs(OUT, exist_ok=True)
    summaries()
    salesmen()
    statistics()
    production_lists()
    stock_documents()
    requisitions()
