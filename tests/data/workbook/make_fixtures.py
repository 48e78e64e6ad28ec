#!/usr/bin/python3
# Rebuilds the workbook fixtures from sample.fods with LibreOffice in headless
# mode (packages libreoffice-calc-nogui and python3-uno; not needed to build).
#   /usr/bin/python3 tests/data/workbook/make_fixtures.py
import os, subprocess, time, uno
from com.sun.star.beans import PropertyValue

here = os.path.dirname(os.path.abspath(__file__))

def prop(name, value):
    p = PropertyValue()
    p.Name, p.Value = name, value
    return p

office = subprocess.Popen(["soffice", "--headless", "--invisible", "--norestore",
                           "-env:UserInstallation=file:///tmp/hv_fixture_profile",
                           "--accept=socket,host=localhost,port=2083;urp;"])
try:
    resolver = uno.getComponentContext().ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", uno.getComponentContext())
    for _ in range(60):
        try:
            ctx = resolver.resolve("uno:socket,host=localhost,port=2083;urp;StarOffice.ComponentContext")
            break
        except Exception:
            time.sleep(0.5)
    desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
    src = uno.systemPathToFileUrl(os.path.join(here, "sample.fods"))
    doc = desktop.loadComponentFromURL(src, "_blank", 0, (prop("Hidden", True),))
    outputs = [
        ("sample.xlsx", "Calc MS Excel 2007 XML", None),
        ("sample.xls", "MS Excel 97", None),
        ("encrypted.xls", "MS Excel 97", "secret"),
    ]
    for name, flt, password in outputs:
        args = [prop("FilterName", flt), prop("Overwrite", True)]
        if password:
            args.append(prop("Password", password))
        doc.storeToURL(uno.systemPathToFileUrl(os.path.join(here, name)), tuple(args))
    doc.close(True)
finally:
    try:
        desktop.terminate()
    except Exception:
        pass
    office.wait(timeout=30)
