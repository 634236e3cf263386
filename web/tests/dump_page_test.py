import sys, time, pyatspi
sys.argv.pop(1); work=sys.argv.pop(1)
import page_session as s
b = s.Browser(sys.argv[1], sys.argv[2], work)
time.sleep(12)
def dump(n, d=0):
    if d>14: return
    try: print("  "*d, n.getRoleName(), repr(n.name), repr(n.description)[:60], n.getAttributes() if n.getRoleName() in ("document web","section","status") else "")
    except Exception as e: print("  "*d, "ERR", e); return
    for i in range(n.childCount):
        c=n.getChildAtIndex(i)
        if c is not None: dump(c, d+1)
desk=pyatspi.Registry.getDesktop(0)
for i in range(desk.childCount):
    a=desk.getChildAtIndex(i); print("APP", a.name)
    if a.name==s.APPLICATION[sys.argv[1]]: dump(a)
b.stop()
