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
