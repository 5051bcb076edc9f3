# Computes the fixed vectors of the stream tests with other implementations
# (Python hashlib and the cryptography package), independent of the engine.
import hashlib, warnings
warnings.filterwarnings("ignore")
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes
def ecb(alg):
    e = Cipher(alg, modes.ECB()).encryptor()
    return lambda b: e.update(b)
def hk(kind, keystr, pt):
    d = hashlib.sha512(keystr.encode()).digest()
    if kind=='aes': E=ecb(algorithms.AES(d[:32])); bs=16
    else: E=ecb(algorithms.Blowfish(d[:56])); bs=8
    prev = E(bytes(bs)); out=b''
    full=len(pt)//bs*bs
    for i in range(0,full,bs):
        c=E(bytes(a^b for a,b in zip(pt[i:i+bs],prev))); out+=c; prev=c
    if full<len(pt):
        pad=E(prev); out+=bytes(a^b for a,b in zip(pt[full:],pad))
    return out
pt=bytes(range(40))
print("aes", hk('aes',"PEXO test key",pt).hex())
print("bf ", hk('bf',"PEXO test key",pt).hex())
print("aes5", hk('aes',"PEXO test key",pt[:5]).hex())
# stream signature: md5, each byte XORed with a draw below 256 of the LCG
# seeded with 3 * the length
def sig(data):
    m=hashlib.md5(data).digest(); s=(3*len(data))&0xffffffff; o=''
    for b in m:
        s=(s*513608991+1)&0xffffffff; r=(s*256)>>32; o+='%02X'%(b^r)
    return o
print("sig", sig(b"abc"))
print("sig abcd", sig(b"abcd"))
# language signature of the file in language_test.cpp: the low bytes of its
# texts (two Cyrillic Zhe, U+0416) and of author, version, date, language
print("lang", sig(bytes([0x16,0x16])+b"a1dx"))
# scramble vector
def scramble(data):
    s=len(data)&0xffffffff; tot=0; out=bytearray()
    for i,p in enumerate(data,1):
        s=(s*513608991+1)&0xffffffff; k=s>>24; c=p^k; out.append(c)
        tot=(tot+(p if p%2==0 else c))&0xffffffff
        if i%32==0: s=tot; tot=0
    return bytes(out)
print("scr", scramble(bytes(range(70))).hex())
# Update signatures: Ed25519 from the seed of RFC 8032's first vector, over
# the empty message and over a message of ours.
from cryptography.hazmat.primitives.asymmetric.ed25519 import Ed25519PrivateKey
ed = Ed25519PrivateKey.from_private_bytes(bytes.fromhex(
    "9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60"))
print("ed25519 empty", ed.sign(b"").hex())
print("ed25519 ours ", ed.sign(b"PEXO - OXEP").hex())
# Puzzle codes (puzzle_code_test.cpp): the Latin squares of order 5 in
# ascending order of their 25-digit keys, the fields packed from the top
# (version 3, level 3, square 18, revealed cells 25, game type 32 bits), a
# CRC-19 over them (x^19+x^6+x^2+x+1, register starting at all ones) and
# Crockford's base 32.
import itertools, datetime
rows=list(itertools.permutations(range(1,6)))
keys=[]
def fill(square):
    if len(square)==5: keys.append(''.join(''.join(map(str,r)) for r in square)); return
    for r in rows:
        if all(r[c]!=s[c] for s in square for c in range(5)): fill(square+[r])
fill([])
keys.sort()
def pcode(version, level, key, revealed, gametype):
    fields=[(version,3),(level,3),(keys.index(key),18),(revealed,25),(gametype&0xffffffff,32)]
    bits=''.join(format(v,'0%db'%n) for v,n in fields)
    crc=(1<<19)-1
    for b in bits:
        top=((crc>>18)&1)^int(b); crc=(crc<<1)&((1<<19)-1)
        if top: crc^=0x47
    bits+=format(crc,'019b')
    return ''.join("0123456789ABCDEFGHJKMNPQRSTVWXYZ"[int(bits[i:i+5],2)] for i in range(0,100,5))
print("latin squares", len(keys), "index of cyclic", keys.index("1234523451345124512351234"))
print("code", pcode(1, 2, "1234523451345124512351234", 0b1000000010000000100000001, 1001))
print("code", pcode(1, 4, keys[161279], (1<<25)-1, -2))
# The puzzle of the day: SplitMix64 from the day's number since 1970-01-01
# XORed with "PEXO-OXE"; the first draw modulo the weekday's choices picks
# the entry, the top 32 bits of the second are the seed.
def splitmix(state):
    while True:
        state=(state+0x9E3779B97F4A7C15)&0xffffffffffffffff; z=state
        z=((z^(z>>30))*0xBF58476D1CE4E5B9)&0xffffffffffffffff
        z=((z^(z>>27))*0x94D049BB133111EB)&0xffffffffffffffff
        yield z^(z>>31)
d=datetime.date(2026,5,4); n=d.toordinal()-datetime.date(1970,1,1).toordinal()
g=splitmix((n^0x5045584F2D4F5845)&0xffffffffffffffff)
print("daily 2026-05-04 weekday", d.weekday(), "choice of 3", next(g)%3, "seed", next(g)>>32)
