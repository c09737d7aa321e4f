"""The generator: reads the API description and writes the generated sources
of one side of the boundary into a directory of the build tree.

  bindgen.py --api <dir> --side module|refhost --out <dir>   write the sources
  bindgen.py --api <dir> --side module|refhost --list        print their file names
  bindgen.py --api <dir> --slots <Type>                      print a bridge slot list

Files whose content did not change are not rewritten, so the build only
recompiles what a description change touched. Problems of the description,
and failures while writing, are printed one a line as
`<file>:<line>: expected <what>, found <what>` (exit status 1).
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import apidesc  # noqa: E402
import emit_refhost  # noqa: E402
import naming  # noqa: E402


def side_outputs(api, side):
    if side == "refhost":
        return emit_refhost.outputs(api)
    import emit_module
    return emit_module.outputs(api)


def write_outputs(files, out_dir):
    """Writes the changed files and removes those of an earlier description
    that are no longer produced (the directory is the generator's own; the
    managed build compiles every source file it finds there)."""
    os.makedirs(out_dir, exist_ok=True)
    for name in os.listdir(out_dir):
        path = os.path.join(out_dir, name)
        if name not in files and os.path.isfile(path):
            os.remove(path)
    for name, text in files.items():
        path = os.path.join(out_dir, name)
        try:
            with open(path, encoding="utf-8") as f:
                if f.read() == text:
                    continue
        except FileNotFoundError:
            pass
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--api", required=True)
    parser.add_argument("--side", choices=("module", "refhost"))
    parser.add_argument("--out")
    parser.add_argument("--list", action="store_true")
    parser.add_argument("--slots")
    args = parser.parse_args(argv)
    try:
        api = apidesc.load(args.api)
        if args.slots:
            try:
                t = api.type(args.slots)
            except (KeyError, LookupError):
                parser.error(f"expected a described type after --slots, found '{args.slots}'")
            for member in naming.slots(t):
                print(member)
            return 0
        if not args.side:
            parser.error("--side is required")
        files = side_outputs(api, args.side)
    except apidesc.DescriptionError as e:
        for problem in e.problems:
            print(f"bindgen: {problem}", file=sys.stderr)
        return 1
    if args.list:
        print(";".join(sorted(files)))
        return 0
    if not args.out:
        parser.error("--out is required")
    write_outputs(files, args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
