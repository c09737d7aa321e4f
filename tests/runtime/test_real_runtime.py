"""What only the real runtime can show: garbage collections that move objects
between calls, calls entering the runtime from several threads, exceptions
thrown deep inside .NET code, a clean exit after shutdown, and the
interpreter's own signal handling beside the runtime's."""
import io
import signal
import subprocess
import sys
import textwrap
import threading
import time

import pytest

from refhost_control import handles_given_back, refhost  # noqa: F401 (fixtures)

WORKBOOK = "BdrNs_Varnox.BdrNs_Tabrix.BdrCs_Workbook_8390C5AB."


def test_wrappers_strings_and_buffers_survive_collections(tabrix, refhost):
    workbooks = [tabrix.Workbook() for _ in range(50)]
    for i, wb in enumerate(workbooks):
        wb.file_name = f"book-{i}-\u00e9\U0001f600.xlsx"
    garbage = [object() for _ in range(10000)]
    before = refhost.collection_count()
    refhost.collect_garbage()
    del garbage
    refhost.collect_garbage()
    assert refhost.collection_count() >= before + 2
    assert [wb.file_name for wb in workbooks] == [f"book-{i}-\u00e9\U0001f600.xlsx" for i in range(50)]
    stream = io.BytesIO()
    workbooks[0].save(stream, tabrix.SaveFormat.XLSX)  # a buffer handed over after the objects moved
    refhost.collect_garbage()
    assert workbooks[0].settings is not None and workbooks[0].file_name.startswith("book-0-")


def test_calls_from_several_threads_each_enter_on_their_own_thread(tabrix, refhost):
    results, errors, ids = {}, [], set()
    lock = threading.Lock()
    # All threads run at once, and none ends before every one has entered the
    # runtime (the runtime may reuse the id of a thread that has ended).
    start, finish = threading.Barrier(8), threading.Barrier(8)

    def work(n):
        try:
            start.wait()
            wb = tabrix.Workbook()
            for i in range(200):
                wb.file_name = f"t{n}-{i}"
                assert wb.file_name == f"t{n}-{i}"
            with lock:
                ids.add(refhost.thread_id())
                results[n] = wb.file_name
        except BaseException as exc:  # reported below, on the main thread
            errors.append(exc)
        finally:
            finish.wait()

    threads = [threading.Thread(target=work, args=(n,)) for n in range(8)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert not errors, errors
    assert results == {n: f"t{n}-199" for n in range(8)}
    assert len(ids) == 8 and refhost.thread_id() not in ids, ids


@pytest.mark.parametrize("exception, message, expected", [
    ("System.IO.IOException", "disk full", "Proxy error(System.IO.IOException): disk full"),
    ("System.ArgumentNullException", "no stream", "Proxy error(System.ArgumentNullException): no stream"),
    ("!null-dereference", "", "Proxy error(System.NullReferenceException): "
                              "Object reference not set to an instance of an object."),
])
def test_exceptions_thrown_inside_dotnet_arrive_as_proxy_errors(tabrix, refhost, exception, message, expected):
    wb = tabrix.Workbook()
    refhost.throw(WORKBOOK + "call_001_Save", exception, message)
    with pytest.raises(RuntimeError) as info:
        wb.save("x.xlsx")
    assert str(info.value) == expected
    wb.file_name = "still.xlsx"  # the runtime goes on after the fault
    assert wb.file_name == "still.xlsx"


def run_script(stage, code, trace=False):
    env = stage.env(COREHOST_TRACE="1") if trace else stage.env()
    return subprocess.Popen([sys.executable, "-c", textwrap.dedent(code)], env=env,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, universal_newlines=True)


def test_the_process_exits_cleanly_after_the_runtime_shuts_down(stage):
    proc = run_script(stage, """
        import varnox.tabrix as t
        wb = t.Workbook()
        wb.file_name = "kept.xlsx"
        print("alive", wb.file_name, flush=True)
    """, trace=True)
    out, err = proc.communicate(timeout=60)
    assert proc.returncode == 0, err
    assert err == ""
    lines = out.splitlines()
    assert "alive kept.xlsx" in lines
    assert lines[-2:] == ["Shutdowning .NET Core host...", ".NET Core host is down: 0"]


def test_python_keeps_its_signal_handling(stage):
    proc = run_script(stage, """
        import signal, threading, time
        # A job started in the background may inherit SIGINT ignored: take
        # Python's own handler first, then see that the runtime leaves it be.
        signal.signal(signal.SIGINT, signal.default_int_handler)
        import varnox.tabrix as t
        seen = []
        signal.signal(signal.SIGUSR1, lambda *a: seen.append("usr1"))
        signal.pthread_kill(threading.get_ident(), signal.SIGUSR1)  # raise() (signal.raise_signal: 3.8)
        wb = t.Workbook()
        print("handlers", seen, signal.getsignal(signal.SIGINT) is signal.default_int_handler, flush=True)
        try:
            while True:
                wb.file_name = "busy"
                time.sleep(0.01)
        except KeyboardInterrupt:
            print("KeyboardInterrupt", wb.file_name, flush=True)
    """)
    assert proc.stdout.readline().strip() == "handlers ['usr1'] True"
    time.sleep(0.2)
    proc.send_signal(signal.SIGINT)
    out, err = proc.communicate(timeout=60)
    assert proc.returncode == 0, err
    assert "KeyboardInterrupt busy" in out.splitlines()
