#!/usr/bin/env python3
"""The schema `dustup schema` writes and the loader agree: every content file that `dustup
check` takes is valid under it, and the broken fixtures refused for a name, a type or a range
are refused by it too.

Usage: schema_check.py DUSTUP CONTENT_DIR LEVEL_FIXTURES_DIR
"""
import json
import pathlib
import subprocess
import sys

import jsonschema

# Fixtures the loader refuses for what the schema describes (names of kinds, fields and tags,
# types and ranges of values); the others are about references, files and limits.
REFUSED = [
    "misspelt_field", "unknown_field", "unknown_kind", "unknown_tag", "wrong_type",
    "override_unknown_field", "radius_beyond_float", "numbers_out_of_range",
    "position_beyond_float", "rotation_beyond_float",
]


def main():
    dustup, content, fixtures = sys.argv[1], pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
    schema = json.loads(subprocess.run([dustup, "schema"], check=True, capture_output=True, text=True).stdout)
    validator_class = jsonschema.validators.validator_for(schema)
    validator_class.check_schema(schema)
    validator = validator_class(schema)
    failures = []
    files = sorted(content.glob("scenes/**/*.json")) + sorted(content.glob("templates/**/*.json"))
    for file in files:
        for error in validator.iter_errors(json.loads(file.read_text())):
            failures.append(f"{file}: {'/'.join(str(p) for p in error.absolute_path)}: {error.message[:300]}")
            break
    for name in REFUSED:
        if validator.is_valid(json.loads((fixtures / f"{name}.json").read_text())):
            failures.append(f"{fixtures / name}.json: the loader refuses it and the schema takes it")
    for line in failures:
        print(line)
    print(f"schema: {len(files)} content files and {len(REFUSED)} broken fixtures, {len(failures)} disagreements")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
