#!/usr/bin/env python3
"""An independent reader of a custody remittance file: every record 250 bytes + CR LF, read by its
columns (1-based, inclusive). Prints one line per record; exits 1 when the file contradicts itself."""
import sys

def col(rec, a, b):
    return rec[a - 1:b].decode('cp1252')

def main(path):
    data = open(path, 'rb').read()
    if not data.endswith(b'\r\n'):
        sys.exit('no CR LF at the end')
    recs = data[:-2].split(b'\r\n')
    details, total = 0, 0
    for n, r in enumerate(recs, 1):
        if len(r) != 250:
            sys.exit(f'record {n} has {len(r)} bytes')
        if int(col(r, 181, 190)) != n:
            sys.exit(f'record {n} numbered {col(r, 181, 190)}')
        kind = col(r, 1, 1)
        if kind == '0':
            assert n == 1 and col(r, 10, 17) == 'CUSTODIA' and col(r, 35, 37) == '237'
            print('H', col(r, 2, 9), col(r, 29, 34), col(r, 23, 28), col(r, 38, 42), col(r, 43, 55),
                  repr(col(r, 56, 56)), col(r, 58, 62))
        elif kind == '1':
            details += 1
            total += int(col(r, 33, 49))
            barcode = col(r, 5, 7) + col(r, 8, 11) + col(r, 25, 25) + col(r, 2, 4) + col(r, 26, 31) + \
                col(r, 50, 50) + col(r, 12, 12) + col(r, 15, 24) + col(r, 32, 32)
            print('D', barcode, int(col(r, 33, 49)), col(r, 51, 58), col(r, 59, 66), col(r, 67, 82),
                  int(col(r, 106, 112)), col(r, 116, 119), int(col(r, 120, 131)), int(col(r, 132, 144)))
        elif kind == '9':
            assert n == len(recs), 'trailer before the end'
            if int(col(r, 18, 26)) != details or int(col(r, 27, 43)) != total:
                sys.exit('trailer totals do not match the details')
            print('T', col(r, 2, 9), int(col(r, 18, 26)), int(col(r, 27, 43)))
        else:
            sys.exit(f'record {n} of kind {kind!r}')

main(sys.argv[1])
