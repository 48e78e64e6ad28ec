#!/usr/bin/env python3
"""Writes the document print templates into dist/report/.

The templates are plain XML (see printing/FORMAT.md) and may be edited
afterwards by hand or in the designer; this script only makes the first set.
Run from the repository root:  python3 tools/gen_report_templates.py
"""
import os
from xml.sax.saxutils import escape, quoteattr

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'dist', 'report')
D = 'frxDBDataset1'
QTY = '#,##0.####'
MONEY = '#,##0.00'
PRICE = '#,##0.00##'
DATE = 'date:yyyy-MM-dd'


def num(v):
    s = ('%.2f' % v).rstrip('0').rstrip('.')
    return s if s else '0'


def text(x, y, w, h, content, **a):
    attrs = ''.join(' %s=%s' % (k, quoteattr(str(v))) for k, v in a.items())
    return '    <text x="%s" y="%s" w="%s" h="%s"%s>%s</text>\n' % (num(x), num(y), num(w), num(h), attrs, escape(content))


def line(x1, y1, x2, y2, width=None):
    extra = ' lineWidth="%s"' % num(width) if width else ''
    return '    <line x1="%s" y1="%s" x2="%s" y2="%s"%s/>\n' % (num(x1), num(y1), num(x2), num(y2), extra)


def band(kind, height, body, **a):
    attrs = ''.join(' %s=%s' % (k, quoteattr(str(v))) for k, v in a.items())
    return '  <band kind="%s" height="%s"%s>\n%s  </band>\n' % (kind, num(height), attrs, body)


def report(title, page, variables, bands):
    out = '<?xml version="1.0" encoding="UTF-8"?>\n<report version="1" title=%s>\n' % quoteattr(title)
    out += '  <page %s/>\n' % page
    if variables:
        out += '  <variables>\n'
        for name, value in variables:
            out += '    <variable name=%s>%s</variable>\n' % (quoteattr(name), escape(value))
        out += '  </variables>\n'
    return out + ''.join(bands) + '</report>\n'


class Col:
    def __init__(self, caption, field, width, align='left', fmt=None, total=False):
        self.caption, self.field, self.width, self.align, self.fmt, self.total = caption, field, width, align, fmt, total


def C(caption, field, width, kind='text', total=False):
    if kind == 'qty':
        return Col(caption, field, width, 'right', QTY, total)
    if kind == 'price':
        return Col(caption, field, width, 'right', PRICE)
    if kind == 'money':
        return Col(caption, field, width, 'right', MONEY, total)
    if kind == 'date':
        return Col(caption, field, width, 'center', DATE)
    if kind == 'center':
        return Col(caption, field, width, 'center')
    return Col(caption, field, width)


# Column sets of the line tables.
def goods_cols(qty, price, amount, batch=True, extra=(), maker=True, reg=True):
    cols = [C('序号', '#line', 8, 'center'), C('商品编号', 'g_sn', 18), C('商品名称', 'g_name', 36),
            C('规格型号', 'gg_name', 22), C('单位', 'dw_name', 9, 'center')]
    if maker:
        cols.append(C('生产厂商', 'g_sccs', 26))
    if reg:
        cols.append(C('注册证号', 'color_name', 26))
    if batch:
        cols += [C('批号', 't_ph', 18), C('有效期至', 't_yxq', 19, 'date')]
    cols += list(extra)
    if qty:
        cols.append(C('数量', qty, 14, 'qty', True))
    if price:
        cols.append(C(price[0], price[1], 15, 'price'))
    if amount:
        cols.append(C(amount[0], amount[1], 17, 'money', True))
    return cols


def fit(cols, width):
    total = sum(c.width for c in cols)
    scale = width / total
    for c in cols:
        c.width = round(c.width * scale, 2)
    # rounding rest on the widest column
    rest = round(width - sum(c.width for c in cols), 2)
    max(cols, key=lambda c: c.width).width = round(max(c.width for c in cols) + rest, 2)
    return cols


def field(c):
    return '[%s]' % c.field if c.field.startswith('#') else '[%s.%s]' % (D, c.field)


def table_bands(cols, width, row_h=6, footer=True):
    x = 0
    head = body = foot = ''
    label_w = 0
    first_total = next((i for i, c in enumerate(cols) if c.total), None)
    for i, c in enumerate(cols):
        head += text(x, 0, c.width, 7, c.caption, align='center', bold='true', frame='ltrb', fill='#eeeeee')
        a = {'align': c.align, 'frame': 'ltrb', 'size': '8'}
        if c.fmt:
            a['format'] = c.fmt
        else:
            a['stretch'] = 'true'
        body += text(x, 0, c.width, row_h, field(c), **a)
        if first_total is not None and i < first_total:
            label_w += c.width
        elif c.total:
            foot += text(x, 0, c.width, 6, '[sum(%s.%s)]' % (D, c.field), align='right', format=c.fmt, frame='ltrb')
        else:
            foot += text(x, 0, c.width, 6, '', frame='ltrb')
        x += c.width
    if first_total is not None:
        foot = text(0, 0, label_w, 6, '本页小计', align='center', frame='ltrb') + foot
    bands = [band('columnHeader', 7, head), band('masterData', row_h, body, dataset=D)]
    if footer and first_total is not None:
        bands.append(band('columnFooter', 6, foot))
    return bands


MONEY_VARS = ('[xxyf]', '[xxsf]', '[xxyh]', '[yunfei]', '[baozfei]', '[fpje]', '[khqk]', '[ljqkje]', '[sum(',
              '.pos_yfje]', '.pos_sfje]')


def cell_format(cell):
    """The display mask of a header or summary cell by the value it shows."""
    if '[jhDate]' in cell:
        return {'format': DATE}
    if any(v in cell for v in MONEY_VARS):
        return {'format': MONEY}
    return {}


def header_block(width, title, rows, company='[comName]', sub=None):
    """Company, title and rows of 'label：value' cells (three per row)."""
    body = text(0, 0, width, 7, company, align='center', size='14', bold='true')
    body += text(0, 7, width, 7, title, align='center', size='13', bold='true')
    y = 15
    if sub:
        body += text(0, 14, width, 4, sub, align='center', size='8')
        y = 18
    widths = [width * 0.40, width * 0.30, width * 0.30]
    for r in rows:
        x = 0
        for i, cell in enumerate(r):
            if cell:
                body += text(x, y, widths[i], 5, cell, **cell_format(cell))
            x += widths[i]
        y += 5
    return band('pageHeader', y + 1, body)


def summary_block(width, rows):
    body = ''
    y = 1
    for r in rows:
        n = len(r)
        x = 0
        for cell in r:
            if isinstance(cell, tuple):
                content, w = cell
            else:
                content, w = cell, width / n
            body += text(x, y, w, 5, content, stretch='true' if n == 1 else 'false', **cell_format(content))
            x += w
        y += 5
    return band('reportSummary', y + 1, body)


def footer_block(width, signs):
    body = line(0, 0.5, width, 0.5, 0.3)
    n = len(signs)
    x = 0
    w = (width - 30) / n
    for s in signs:
        body += text(x, 1.5, w, 5, s)
        x += w
    body += text(width - 30, 1.5, 30, 5, '第[#page]页/共[#pages]页', align='right')
    body += text(0, 6.5, width, 3.5, '打印时间：[#date] [#time]', size='7', color='#555555')
    return band('pageFooter', 10, body)


SHEET = 'paper="sheet" width="241" height="140" margins="8,6,8,6" fontSize="9"'
SHEET_W = 225
WIDE = 'paper="sheet" width="297" height="210" margins="10,8,10,8" fontSize="9"'
WIDE_W = 277


def voucher(fname, title, rows, cols, summary, signs, page=SHEET, width=SHEET_W, variables=(), sub=None,
            company='[comName]', extra_bands=()):
    cols = fit(cols, width)
    bands = [header_block(width, title, rows, company, sub)] + list(extra_bands)
    bands += table_bands(cols, width)
    if summary:
        bands.append(summary_block(width, summary))
    bands.append(footer_block(width, signs))
    with open(os.path.join(OUT, fname), 'w', encoding='utf-8') as f:
        f.write(report(title, page, list(variables), bands))


NO = '单据编号：[%s.gl_djh]' % D
DATEV = '单据日期：[jhDate]'


def datecell(label='单据日期'):
    return '%s：[jhDate]' % label


# ---------------------------------------------------------------- purchasing
def purchase():
    sup_rows = lambda extra: [
        ['供货商：[ghsName]', DATEV, NO],
        ['联系人：[ghsLxr]', '电话：[ghsTele]', '仓库：[ckName]'],
        ['地址：[ghsAddress]', '经手人：[uName]', extra],
    ]
    signs = ['制单：[aName]', '审核：[checker]', '经手人：[uName]', '仓库验收：', '供货商签字：']
    money = [
        [('金额合计（大写）：[yf]', SHEET_W * 0.6), ('小写：￥[xxyf]', SHEET_W * 0.4)],
        ['实付金额：[xxsf]', '优惠金额：[xxyh]', '运费：[yunfei]', '包装费：[baozfei]'],
        ['实付（大写）：[sf]', '发票号：[fpno]', '结算账户：[Kmmc]'],
        ['上次欠款：[khqk]', '本次累计欠款：[ljqkje]', ''],
        ['备注：[Note]'],
    ]
    voucher('cgjh.fr3', '采购进货单', sup_rows('原始单号：[gldjh2]'),
            goods_cols('jh_sl', ('单价', 'jh_taxdj'), ('金额', 'jh_zje')), money, signs)
    voucher('cgjh2.fr3', '采购进货单', sup_rows('原始单号：[gldjh2]'),
            goods_cols('jh_sl', None, None), [['备注：[Note]']], signs)

    ret_money = [
        [('退货金额（大写）：[yf]', SHEET_W * 0.6), ('结算账户：[Kmmc]', SHEET_W * 0.4)],
        ['实退金额（大写）：[sf]'],
        ['备注：[Note]'],
    ]
    ret_signs = ['审核：[checker]', '审核日期：[chkrq]', '经手人：[uName]', '仓库：', '供货商签字：']
    voucher('cgth.fr3', '采购退货单', sup_rows(''),
            goods_cols('th_sl', ('单价', 'th_taxdj'), ('金额', 'th_zje')), ret_money, ret_signs)
    voucher('cgth2.fr3', '采购退货单', sup_rows(''), goods_cols('th_sl', None, None), [['备注：[Note]']], ret_signs)

    order_rows = [
        ['供货商：[ghsName]（[ghsBh]）', DATEV, NO],
        ['联系人：[ghsLxr]', '电话：[ghsTele]', '收货仓库：[ckName]'],
        ['地址：[ghsAddress]', '采购员：[uName] [uTele]', '原始单号：[gldjh2]'],
    ]
    order_money = [
        [('订单金额（大写）：[yf]', SHEET_W * 0.6), ('小写：￥[xxyf]', SHEET_W * 0.4)],
        [('预付金额（大写）：[sf]', SHEET_W * 0.6), ('小写：￥[xxsf]', SHEET_W * 0.4)],
        ['备注：[Note]'],
    ]
    order_signs = ['制单：[aName]', '审核：[checker]', '采购员：[uName]', '供货商确认：']
    voucher('cgd.fr3', '采购订单', order_rows,
            goods_cols('jh_sl', ('单价', 'jh_taxdj'), ('金额', 'jh_zje'), batch=False), order_money, order_signs)
    voucher('cgd2.fr3', '采购订单', order_rows, goods_cols('jh_sl', None, None, batch=False),
            [['备注：[Note]']], order_signs)


# ---------------------------------------------------------------- sales
def sales():
    cust_rows = lambda extra: [
        ['客户：[khName]', DATEV, NO],
        ['联系人：[khLxr]', '电话：[khTele]', '发货仓库：[ckName]'],
        ['地址：[khAddress]', '业务员：[uName]', extra],
    ]
    signs = ['制单：[aName]', '审核：[checker]', '业务员：[uName]', '仓库发货：', '客户签收：']
    money = [
        [('商品金额合计（大写）：[yf2]', SHEET_W * 0.6), ('小写：￥[sum(%s.ls_je)]' % D, SHEET_W * 0.4)],
        [('应收金额（大写）：[yf]', SHEET_W * 0.6), ('小写：￥[xxyf]', SHEET_W * 0.4)],
        ['实收金额：[xxsf]', '优惠金额：[xxyh]', '运费：[yunfei]', '包装费：[baozfei]'],
        ['实收（大写）：[sf]', '发票号：[fpno]', '发票金额：[fpje]'],
        ['上次欠款：[khqk]', '本次累计欠款：[ljqkje]', '结算账户：[Kmmc]'],
        ['备注：[Note]'],
    ]
    voucher('spxs.fr3', '销售单', cust_rows('原始单号：[gldjh2]'),
            goods_cols('ls_sl', ('单价', 'sj'), ('金额', 'ls_zje')), money, signs)
    voucher('spxs2.fr3', '销售单', cust_rows('原始单号：[gldjh2]'),
            goods_cols('ls_sl', ('单价', 'sj'), ('金额', 'ls_zje'), extra=[C('零售价', 'ls_lsj', 14, 'price')]),
            money, signs)
    voucher('spxs3.fr3', '销售单', cust_rows('原始单号：[gldjh2]'),
            goods_cols('ls_sl', ('单价', 'sj'), ('金额', 'ls_zje'), batch=False), money, signs)
    voucher('spxs4.fr3', '销售单', cust_rows('原始单号：[gldjh2]'), goods_cols('ls_sl', None, None),
            [['备注：[Note]']], signs)

    ret_money = [
        [('退货金额（大写）：[yf]', SHEET_W * 0.6), ('结算账户：[Kmmc]', SHEET_W * 0.4)],
        ['实退金额（大写）：[sf]'],
        ['上次欠款：[khqk]', '本次累计欠款：[ljqkje]', ''],
        ['备注：[Note]'],
    ]
    ret_signs = ['审核：[checker]', '审核日期：[chkrq]', '业务员：[uName]', '仓库收货：', '客户签字：']
    voucher('xsth.fr3', '销售退货单', cust_rows(''),
            goods_cols('th_sl', ('单价', 'th_taxdj'), ('金额', 'th_zje')), ret_money, ret_signs)
    voucher('xsth2.fr3', '销售退货单', cust_rows(''),
            goods_cols('th_sl', ('单价', 'th_taxdj'), ('金额', 'th_zje'), extra=[C('零售价', 'th_lsj', 14, 'price')]),
            ret_money, ret_signs)
    voucher('xsth4.fr3', '销售退货单', cust_rows(''), goods_cols('th_sl', None, None),
            [['上次欠款：[khqk]', '本次累计欠款：[ljqkje]'], ['备注：[Note]']], ret_signs)

    voucher('xshh.fr3', '商品换货单', cust_rows('原始单号：[gldjh2]'),
            goods_cols('ls_sl', ('单价', 'ls_dj'), ('金额', 'ls_zje')),
            [[('应收金额（大写）：[yf]', SHEET_W * 0.6), ('小写：￥[xxyf]', SHEET_W * 0.4)],
             [('实收金额（大写）：[sf]', SHEET_W * 0.6), ('小写：￥[xxsf]', SHEET_W * 0.4)],
             ['上次欠款：[khqk]', '本次累计欠款：[ljqkje]', ''],
             ['备注：[Note]']], signs)

    order_money = [
        [('订单金额（大写）：[yf]', SHEET_W * 0.6), ('小写：￥[xxyf]', SHEET_W * 0.4)],
        [('预收金额（大写）：[sf]', SHEET_W * 0.6), ('小写：￥[xxsf]', SHEET_W * 0.4)],
        ['客户欠款：[khqk]', '结算账户：[Kmmc]', ''],
        ['备注：[Note]'],
    ]
    order_signs = ['制单：[aName]', '审核：[checker]', '业务员：[uName]', '客户确认：']
    voucher('xsd.fr3', '销售订单', cust_rows('原始单号：[gldjh2]'),
            goods_cols('ls_sl', ('单价', 'sj'), ('金额', 'ls_zje'), batch=False), order_money, order_signs)
    voucher('xsd2.fr3', '销售订单', cust_rows('原始单号：[gldjh2]'), goods_cols('ls_sl', None, None, batch=False),
            [['备注：[Note]']], order_signs)

    loan_rows = [
        ['客户：[khName]', DATEV, NO],
        ['联系人：[khLxr]', '电话：[khTele]', '仓库：[ckName]'],
        ['地址：[khAddress]', '经手人：[uName]', ''],
    ]
    voucher('khjh.fr3', '客户[djName]单', loan_rows,
            goods_cols('jh_sl', ('单价', 'jh_dj'), ('金额', 'jh_zje'), maker=False),
            [['备注：[Note]']], ['经手人：[uName]', '仓库：', '客户签字：'])


# ---------------------------------------------------------------- stock documents
def stock():
    signs = ['经手人：[uName]', '仓库主管：', '审核：']
    transfer_rows = [
        ['调出仓库：[ckOut]', DATEV, NO],
        ['调入仓库：[ckIn]', '经手人：[uName]', ''],
    ]
    voucher('kcdbd.fr3', '库存调拨单', transfer_rows,
            goods_cols('db_sl', ('成本价', 'db_dj'), ('金额', 'db_zje')),
            [['备注：[Note]']], ['经手人：[uName]', '调出仓库：', '调入仓库：', '审核：'])
    voucher('kcdbd2.fr3', '库存调拨单', transfer_rows,
            goods_cols('db_sl', ('预设售价', 'db_sj'), None),
            [['调拨金额（按预设售价，大写）：[yf]'], ['备注：[Note]']],
            ['经手人：[uName]', '调出仓库：', '调入仓库：', '审核：'])

    voucher('kcpdd.fr3', '库存盘点单', [['盘点仓库：[ckName]', '盘点日期：[jhDate]', NO]],
            goods_cols(None, None, None, maker=False, reg=False,
                       extra=[C('账面数量', 'kc_sl', 15, 'qty', True), C('实盘数量', 'pd_sl', 15, 'qty', True),
                              C('差异数量', 'cysl', 15, 'qty', True)]),
            [['备注：[Note]']], ['盘点人：', '复核人：', '仓库主管：'])

    loss_rows = [['仓库：[ckName]', DATEV, NO], ['经手人：[uName]', '制单：[aName]', '']]
    voucher('bsby.fr3', '[title]', loss_rows,
            goods_cols('sl', ('单价', 'dj'), ('金额', 'zje'), reg=False, extra=[C('说明', 'dnote', 18)]),
            [['备注：[dNote]']], signs, variables=[('title', '商品报损报溢单')])
    voucher('bsby2.fr3', '[title]', loss_rows,
            goods_cols('sl', None, None, reg=False, extra=[C('说明', 'dnote', 18)]),
            [['备注：[dNote]']], signs, variables=[('title', '商品报损报溢单')])

    # Split and bundle: the header's product in a framed block above the
    # lines (split: the source and its results; bundle: the bundle product
    # and its components).
    for fname, title, p, label, lines_label, ck, lines_ck, prices in (
            ('cfd.fr3', '商品拆分单', 'cf', '被拆分商品', '拆分结果', '出库仓库', '入库仓库', True),
            ('cfd2.fr3', '商品拆分单', 'cf', '被拆分商品', '拆分结果', '出库仓库', '入库仓库', False),
            ('kbd.fr3', '商品捆绑单', 'kb', '捆绑商品', '被捆绑商品', '入库仓库', '出库仓库', True),
            ('kbd2.fr3', '商品捆绑单', 'kb', '捆绑商品', '被捆绑商品', '入库仓库', '出库仓库', False)):
        w = SHEET_W
        cap_w, lab_w = 22, 17
        val_w = (w - cap_w - 4 * lab_w) / 4
        cells = [[('商品编号', '[gSn]', {}), ('商品名称', '[gName]', {}), ('规格型号', '[ggName]', {}),
                  ('单位', '[dwName]', {})],
                 [('生产厂商', '[tSccs]', {}), ('批号', '[tPh]', {}), ('有效期至', '[tYxq]', {'format': DATE}),
                  ('注册证号', '[colorName]', {})],
                 [('数量', '[cfSl]', {'format': QTY, 'align': 'right'})] +
                 ([('成本价', '[cfCbj]', {'format': PRICE, 'align': 'right'}),
                   ('金额', '[cfZje]', {'format': MONEY, 'align': 'right'})] if prices else [])]
        row_h = 6
        body = text(0, 0, cap_w, row_h * len(cells), label, align='center', bold='true', frame='ltrb',
                    fill='#eeeeee')
        y = 0
        for r in cells:
            x = cap_w
            for i, (lab, value, a) in enumerate(r):
                body += text(x, y, lab_w, row_h, lab, align='center', frame='ltrb', fill='#f6f6f6', size='8')
                # the last cell of a short row reaches the right edge
                vw = val_w if i < len(r) - 1 else w - x - lab_w
                body += text(x + lab_w, y, vw, row_h, value, frame='ltrb', size='8', **a)
                x += lab_w + val_w
            y += row_h
        body += text(0, y + 1, w, 6, '%s：' % lines_label, bold='true')
        product = band('reportTitle', y + 7, body)
        voucher(fname, title, [['%s：[ckName]' % ck, DATEV, NO], ['经手人：[uName]', '制单：[aName]', '']],
                goods_cols('%s_sl' % p, ('单价', '%s_dj' % p) if prices else None,
                           ('金额', '%s_zje' % p) if prices else None, reg=False,
                           extra=[C(lines_ck, 'ck_name', 16)]),
                [['说明：[cfNote]']], signs, extra_bands=[product])


# ---------------------------------------------------------------- requisition and production
def production():
    for fname, title, prices in (('scrkd.fr3', '生产入库单', True), ('scrkd2.fr3', '生产入库单', False),
                                 ('sctkd.fr3', '生产退库单', True), ('sctkd2.fr3', '生产退库单', False)):
        rows = [['生产部门：[deName]', DATEV, NO], ['仓库：[ckName]', '经手人：[uName]', '']]
        sub = '地址：[comAddress]  电话：[comTele]'
        voucher(fname, title, rows,
                goods_cols('sc_sl', ('单价', 'sc_dj') if prices else None, ('金额', 'sc_zje') if prices else None,
                           reg=False),
                [['备注：[Note]']], ['审核：[checker]', '审核日期：[chkrq]', '经手人：[uName]', '仓库：'], sub=sub)
    for fname, title, prices in (('bmlyd.fr3', '部门领用单', True), ('bmlyd2.fr3', '部门领用单', False),
                                 ('bmthd.fr3', '部门退回单', True), ('bmthd2.fr3', '部门退回单', False),
                                 ('bmbfd.fr3', '部门报废单', True), ('bmbfd2.fr3', '部门报废单', False)):
        rows = [['部门：[deName]', DATEV, NO], ['仓库：[ckName]', '经手人：[uName]', '']]
        voucher(fname, title, rows,
                goods_cols('ly_sl', ('单价', 'ly_dj') if prices else None, ('金额', 'ly_zje') if prices else None,
                           maker=False, reg=False),
                [['备注：[Note]']], ['审核：[checker]', '审核日期：[chkrq]', '领用人：', '仓库：'])


# ---------------------------------------------------------------- point of sale
def pos():
    rows = [['会员卡号：[hybh]', '销售日期：[%s.pos_xsrq]' % D, NO],
            ['会员姓名：[hyname]', '手机：[hymobile]', '卡内余额：[hyye]']]
    cols = [C('序号', '#line', 8, 'center'), C('商品编号', 'g_sn', 22), C('商品名称', 'g_name', 60),
            C('单价', 'pos_dj', 18, 'price'), C('折扣', 'pos_dzl', 12, 'price'), C('折后价', 'zhdj', 18, 'price'),
            C('数量', 'pos_sl', 16, 'qty', True), C('金额', 'pos_zje', 20, 'money', True)]
    voucher('posxsd.fr3', '[sTitle]', rows, cols,
            [[('应收金额（大写）：[yf]', SHEET_W * 0.6), ('小写：￥[%s.pos_yfje]' % D, SHEET_W * 0.4)],
             [('实收金额（大写）：[sf]', SHEET_W * 0.6), ('小写：￥[%s.pos_sfje]' % D, SHEET_W * 0.4)],
             ['备注：[%s.pos_note]' % D]],
            ['收银员：[%s.a_name]' % D, '审核：', '顾客签字：'], variables=[('sTitle', 'POS销售单')])

    for fname, width in (('posxp.fr3', 80), ('posxp58.fr3', 58)):
        w = width - 4
        small = '8' if width == 80 else '7'
        head = text(0, 0, w, 6, '[bt1]', align='center', size='11', bold='true', stretch='true')
        head += text(0, 6, w, 4.5, '[bt2]', align='center', stretch='true')
        head += text(0, 11, w, 4, '单号：[%s.gl_djh]' % D, size=small)
        head += text(0, 15, w, 4, '日期：[jhDate]', size=small)
        head += text(0, 19, w * 0.55, 4, '收银员：[uName]', size=small)
        head += text(w * 0.55, 19, w * 0.45, 4, '客户：[khName]', size=small)
        head += line(0, 23.5, w, 23.5)
        cap = text(0, 0, w * 0.40, 4.5, '数量', size=small)
        cap += text(w * 0.40, 0, w * 0.30, 4.5, '单价', size=small, align='right')
        cap += text(w * 0.70, 0, w * 0.30, 4.5, '金额', size=small, align='right')
        cap += line(0, 4.5, w, 4.5)
        item = text(0, 0, w, 4, '[%s.g_name]' % D, size=small, stretch='true', valign='top')
        item += text(0, 4, w * 0.40, 4, '[%s.pos_sl]' % D, size=small, format=QTY)
        item += text(w * 0.40, 4, w * 0.30, 4, '[%s.pos_dj]' % D, size=small, align='right', format=PRICE)
        item += text(w * 0.70, 4, w * 0.30, 4, '[%s.pos_zje]' % D, size=small, align='right', format=MONEY)
        tot = line(0, 0.5, w, 0.5)
        y = 1
        for left, right in (('合计：', '￥[yfje]'), ('实收：', '￥[sfje]'), ('找零：', '[zlje]'), ('抹零：', '[mlje]'),
                            ('付款金额：', '￥[fkje]'), ('付款方式：', '[zffs]')):
            tot += text(0, y, w * 0.45, 4, left, size=small)
            tot += text(w * 0.45, y, w * 0.55, 4, right, size=small, align='right', format=MONEY)
            y += 4
        tot += text(0, y, w * 0.5, 4, '数量合计：[sum(%s.pos_sl)]' % D, size=small, format=QTY)
        y += 4.5
        tot += line(0, y, w, y)
        y += 0.5
        for left, right in (('会员卡号：', '[hybh]'), ('本次积分：', '[bcjf]'), ('累计积分：', '[zjf]'),
                            ('卡内余额：', '[hyye]')):
            tot += text(0, y, w * 0.45, 4, left, size=small)
            tot += text(w * 0.45, y, w * 0.55, 4, right, size=small, align='right')
            y += 4
        tot += text(0, y, w, 4, '备注：[Note]', size=small, stretch='true')
        y += 4.5
        tot += text(0, y, w, 4.5, '[jz1]', align='center', size=small, stretch='true')
        y += 4.5
        tot += text(0, y, w, 4.5, '[jz2]', align='center', size=small, stretch='true')
        y += 5
        tot += '    <barcode x="%s" y="%s" w="%s" h="10" type="code128">[%s.gl_djh]</barcode>\n' % (
            num(w * 0.1), num(y), num(w * 0.8), D)
        y += 11
        bands = [band('reportTitle', 24, head), band('columnHeader', 5, cap),
                 band('masterData', 8, item, dataset=D), band('reportSummary', y, tot)]
        with open(os.path.join(OUT, fname), 'w', encoding='utf-8') as f:
            f.write(report('POS小票' + ('' if width == 80 else '58'),
                           'paper="roll" width="%d" margins="2,2,2,4" fontSize="8"' % width, [], bands))


if __name__ == '__main__':
    os.makedirs(OUT, exist_ok=True)
    purchase()
    sales()
    stock()
    production()
    pos()
