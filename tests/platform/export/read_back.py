"""Reads a spreadsheet or compound file written by the export and prints what an independent reader
sees, one tab-separated line per fact, so the C++ tests can compare it with what they wrote.

  read_back.py xlsx FILE | xls FILE
      sheet <name hex>
      cell <row> <col> <kind n|s|d|b> <value> <format hex> <bold 0|1> <align g|l|c|r>
                                                            (text values as UTF-8 hex)
      warn <text hex>                                       (anything the reader complained about)
  read_back.py cfb FILE REFDIR NAME...
      stream <name> <size> same|differs|missing
"""
import io
import os
import sys


def hx(text):
    return text.encode("utf-8").hex()


XLSX_ALIGN = {None: "g", "general": "g", "left": "l", "center": "c", "right": "r"}


def read_xlsx(path):
    import warnings
    import openpyxl
    from openpyxl.utils.datetime import to_excel
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        wb = openpyxl.load_workbook(path)
    for w in caught:
        print("warn", hx(str(w.message)), sep="\t")
    ws = wb.worksheets[0]
    print("sheet", hx(ws.title), sep="\t")
    for row in ws.iter_rows():
        for c in row:
            if c.value is None:
                continue
            fmt = "%s\t%d\t%s" % (hx(c.number_format), 1 if c.font.b else 0,
                                   XLSX_ALIGN[c.alignment.horizontal])
            r, col = c.row - 1, c.column - 1
            if c.is_date:
                print("cell", r, col, "d", repr(float(to_excel(c.value))), fmt, sep="\t")
            elif c.data_type == "b":
                print("cell", r, col, "b", int(c.value), fmt, sep="\t")
            elif c.data_type == "n":
                print("cell", r, col, "n", repr(float(c.value)), fmt, sep="\t")
            elif c.data_type == "s":
                print("cell", r, col, "s", hx(c.value), fmt, sep="\t")
            else:
                print("warn", hx("unexpected data type %r" % c.data_type), sep="\t")


def read_xls(path):
    import xlrd
    log = io.StringIO()
    book = xlrd.open_workbook(path, formatting_info=True, logfile=log)
    sh = book.sheet_by_index(0)
    print("sheet", hx(sh.name), sep="\t")
    for r in range(sh.nrows):
        for col in range(sh.ncols):
            c = sh.cell(r, col)
            if c.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                continue
            xf = book.xf_list[c.xf_index]
            fmt = "%s\t%d\t%s" % (hx(book.format_map[xf.format_key].format_str),
                                   int(book.font_list[xf.font_index].weight >= 700), "glcr"[xf.alignment.hor_align])
            if c.ctype == xlrd.XL_CELL_DATE:
                print("cell", r, col, "d", repr(c.value), fmt, sep="\t")
            elif c.ctype == xlrd.XL_CELL_BOOLEAN:
                print("cell", r, col, "b", int(c.value), fmt, sep="\t")
            elif c.ctype == xlrd.XL_CELL_NUMBER:
                print("cell", r, col, "n", repr(c.value), fmt, sep="\t")
            elif c.ctype == xlrd.XL_CELL_TEXT:
                print("cell", r, col, "s", hx(c.value), fmt, sep="\t")
            else:
                print("warn", hx("unexpected cell type %r at %d,%d" % (c.ctype, r, col)), sep="\t")
    for line in log.getvalue().splitlines():
        if line.strip():
            print("warn", hx(line), sep="\t")


def read_cfb(path, refdir, names):
    from xlrd import compdoc
    log = io.StringIO()
    with open(path, "rb") as f:
        mem = f.read()
    doc = compdoc.CompDoc(mem, logfile=log)
    for name in names:
        with open(os.path.join(refdir, name), "rb") as f:
            ref = f.read()
        data = doc.get_named_stream(name)
        if data is None:
            print("stream", name, len(ref), "missing", sep="\t")
        else:
            print("stream", name, len(data), "same" if bytes(data) == ref else "differs", sep="\t")
    for line in log.getvalue().splitlines():
        if line.strip():
            print("warn", hx(line), sep="\t")


if __name__ == "__main__":
    kind = sys.argv[1]
    if kind == "xlsx":
        read_xlsx(sys.argv[2])
    elif kind == "xls":
        read_xls(sys.argv[2])
    else:
        read_cfb(sys.argv[2], sys.argv[3], sys.argv[4:])
