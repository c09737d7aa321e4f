"""The examples a newcomer runs first do what the README says they do: the
"First steps" code prints what the README gives, and the quick-start ends
well, with the CSV line of a total nobody computed."""
import re
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
README = (ROOT / "README.md").read_text()


def run(stage, args, cwd):
    # TMPDIR: the quick-start's folder of files goes under the test's own
    return subprocess.run([sys.executable, *args], cwd=cwd, env=stage.env(TMPDIR=str(cwd)),
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          universal_newlines=True, stdin=subprocess.DEVNULL, timeout=120)


def test_first_steps_prints_what_the_readme_says(stage, tmp_path):
    section = README.split("## First steps", 1)[1]
    code = re.search(r"```python\n(.*?)```", section, re.S).group(1)
    printed = re.search(r"It prints `(.*?)`, then `(.*?)`", section, re.S)
    (tmp_path / "first_steps.py").write_text(code)
    result = run(stage, ["first_steps.py"], tmp_path)
    assert result.returncode == 0, result.stderr
    assert result.stdout.splitlines() == [printed.group(1), printed.group(2)]
    assert (tmp_path / "first.xlsx").is_file()


def test_the_quick_start_ends_well_and_computes_no_total(stage, tmp_path):
    result = run(stage, [str(ROOT / "examples" / "quickstart.py")], tmp_path)
    assert result.returncode == 0, result.stderr
    total = re.search(r"\(`(Total units[^`]*)`\)", README).group(1)
    assert total in [line.strip() for line in result.stdout.splitlines()]
