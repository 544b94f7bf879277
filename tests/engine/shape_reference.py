#!/usr/bin/env python3
"""Independent high-precision model of the shaping stages; prints the expected values that
SauceCoreTests.cpp holds as literals. Run it (needs mpmath) after an intended change of a curve."""
import struct
from mpmath import mp, mpf, tanh, log, cosh, atan, exp, pi

mp.dps = 40
EPS = mpf('0.0001')


def f32(v):
    return mpf(struct.unpack('f', struct.pack('f', float(v)))[0])


def round_half_away(v):
    return mp.floor(v + mpf('0.5')) if v >= 0 else -mp.floor(-v + mpf('0.5'))


def N(k):
    return 1 / (1 + mpf('0.3') * (k - 1))


def tanh_curve(k):
    return (lambda x: tanh(k * x) / tanh(k)), (lambda x: log(cosh(k * x)) / (k * tanh(k)))


def atan_curve(k):
    return (lambda x: atan(k * x) / atan(k)), \
           (lambda x: (x * atan(k * x) - log(1 + (k * x) ** 2) / (2 * k)) / atan(k))


class State:
    def __init__(self):
        self.prev_in = mpf(0)
        self.prev_f = mpf(0)
        self.held = mpf(0)
        self.counter = 0


def adaa_sym(x, curve, st):
    f, F = curve
    Fx = F(x)
    d = x - st.prev_in
    y = f(x) if abs(d) < EPS else (Fx - st.prev_f) / d
    st.prev_in, st.prev_f = x, Fx
    return y


def adaa_asym(x, pos, neg, st):
    f, F = pos if x >= 0 else neg
    Fx = F(x)
    d = x - st.prev_in
    cross = (x >= 0) != (st.prev_in >= 0)
    if cross and abs(d) > EPS:
        y = f(x)
    elif abs(d) < EPS:
        y = f(x)
    else:
        y = (Fx - st.prev_f) / d
    st.prev_in, st.prev_f = x, Fx
    return y


def adaa_clip(u, st):
    G = u * u / 2 if abs(u) <= 1 else abs(u) - mpf('0.5')
    d = u - st.prev_in
    y = max(-1, min(1, u)) if abs(d) < EPS else (G - st.prev_f) / d
    st.prev_in, st.prev_f = u, G
    return y


def shape(sauce, circuit, drive, amount, x, st):
    x = mpf(x)
    d = mpf(drive) / 24
    if sauce not in (0, 1, 2, 3):
        sauce = 4
    if circuit not in (1, 2):
        circuit = 0
    if sauce == 0:
        k = 1 + 3 * d
        if circuit == 0:
            y = adaa_asym(x, tanh_curve(k), tanh_curve(mpf('0.55') * k), st) * N(k)
        elif circuit == 1:
            y = adaa_sym(x, tanh_curve(mpf('0.7') * k), st) * N(mpf('0.7') * k)
        else:
            y = adaa_asym(x, tanh_curve(k), tanh_curve(mpf('0.85') * k), st) * N(k)
    elif sauce == 1:
        k = mpf('0.6') + 3 * d
        if circuit == 0:
            y = adaa_asym(x, atan_curve(k), atan_curve(mpf('0.7') * k), st) * N(k)
        elif circuit == 1:
            k1 = mpf('0.8') * k
            t = adaa_sym(x, tanh_curve(k1), st) * N(k1)
            y = t + mpf('0.1') * t * abs(t) if x >= 0 else t - mpf('0.1') * t * abs(t)
        else:
            y = adaa_asym(x, tanh_curve(k), tanh_curve(mpf('0.6') * k), st) * N(k)
    elif sauce == 2:
        k = 1 + mpf('2.2') * d
        if circuit == 0:
            y = adaa_sym(x, tanh_curve(k), st) * N(k)
        elif circuit == 1:
            y = adaa_sym(x, tanh_curve(mpf('0.7') * k), st) * N(mpf('0.7') * k)
        else:
            y = adaa_asym(x, tanh_curve(k), tanh_curve(mpf('0.8') * k), st) * N(k)
    elif sauce == 3:
        k = 1 + mpf('2.5') * d
        L, H = [(4095, 3), (1023, 7), (255, 3)][circuit]
        p = mpf(amount) / 100
        n = int(round_half_away(H * p))
        yt = adaa_sym(x, tanh_curve(k), st) * N(k)
        if st.counter <= 0:
            st.held = f32(round_half_away(L * max(-1, min(1, yt))) / L)
            st.counter = n
        else:
            st.counter -= 1
        y = yt + p * (st.held - yt)
    else:
        g = mpf(10) ** (mpf(drive) / 20)
        if circuit == 0:
            y = mpf('0.85') * adaa_clip(g * x, st)
        elif circuit == 1:
            y = tanh(mpf('2.8') * adaa_clip(g * x, st)) / tanh(2)
        else:
            k = 1 + mpf('1.6') * g
            y = adaa_asym(x, tanh_curve(k), tanh_curve(k / 2), st) * N(k)
    return max(-2, min(2, y))


def run(sauce, circuit, drive, amount, inputs):
    st = State()
    return [shape(sauce, circuit, drive, amount, v, st) for v in inputs]


def fmt(v):
    return mp.nstr(v, 17, min_fixed=-30, max_fixed=30)


if __name__ == '__main__':
    print('// circuit table: inputs a, a, b from rest')
    rows = [
        (0, 0, 12, 62, 0.5, 0.8), (0, 1, 12, 62, -0.6, -0.3), (0, 2, 12, 62, -0.4, -0.9),
        (1, 0, 12, 62, -0.5, -0.2), (1, 1, 12, 62, 0.7, -0.45), (1, 2, 12, 62, 0.9, 0.4),
        (2, 0, 12, 62, 0.75, 1.2), (2, 1, 12, 62, -1.5, -0.9), (2, 2, 12, 62, -0.3, -0.65),
        (3, 0, 12, 62, 0.45, 0.7), (3, 1, 12, 62, -0.55, -0.25), (3, 2, 12, 62, 0.33, 0.05),
        (4, 0, 6, 62, 0.3, 0.7), (4, 1, 6, 62, -0.8, -0.2), (4, 2, 6, 62, 0.6, 0.25),
        (9, 1, 6, 62, -0.8, -0.2), (-1, 2, 6, 62, 0.6, 0.25), (2, 7, 12, 62, 0.75, 1.2),
        (3, -1, 12, 62, 0.45, 0.7),
        # The negative side of the asymmetric tubes, which positive rows above leave unseen.
        (0, 0, 12, 62, -0.5, -0.8), (1, 2, 12, 62, -0.9, -0.4), (4, 2, 6, 62, -0.6, -0.25),
    ]
    for s, c, dr, am, a, b in rows:
        out = run(s, c, dr, am, [a, a, b])
        print(f'{{ {s}, {c}, {dr}, {am}, {a}, {b}, {{ {", ".join(fmt(v) for v in out)} }} }},')

    print('// branch table: prev then x, output of x')
    branch = [
        ('asymmetric same side', 0, 0, 12, 0.5, 0.8),
        ('asymmetric across zero', 0, 0, 12, 0.5, -0.3),
        ('asymmetric tiny step', 0, 0, 12, 0.5, 0.50005),
        ('symmetric across zero', 0, 1, 12, 0.5, -0.3),
        ('atan negative side', 1, 0, 12, -0.2, -0.5),
        ('atan across zero', 1, 0, 12, -0.2, 0.5),
        ('clip across zero', 4, 0, 6, 0.4, -0.6),
        ('clip tiny step', 4, 0, 6, 0.4, 0.40002),
    ]
    for name, s, c, dr, prev, x in branch:
        out = run(s, c, dr, 62, [prev, x])
        print(f'{{ "{name}", {s}, {c}, {dr}, {prev}, {x}, {fmt(out[1])} }},')

    print('// preShape warmth 70 brightness 55, postShape thickness 68, 48 kHz, inputs 1, 0.5, -0.25')
    fs = mpf(48000)
    ws = bs = ts = dpi = dpo = mpf(0)
    for s_in in [mpf(1), mpf('0.5'), mpf('-0.25')]:
        aw = 1 - exp(-2 * pi * (12000 - 108 * 70) / fs)
        ws += aw * (s_in - ws)
        t = s_in + mpf('0.85') * mpf('0.7') * (ws - s_in)
        ab = 1 - exp(-2 * pi * 3000 / fs)
        bs += ab * (t - bs)
        v = t + mpf('0.45') * mpf('0.55') * (t - bs)
        at = 1 - exp(-2 * pi * 250 / fs)
        ts += at * (s_in - ts)
        u = s_in + mpf('0.55') * mpf('0.68') * ts
        R = exp(-2 * pi * 10 / fs)
        y = u - dpi + R * dpo
        dpi, dpo = u, y
        print(f'pre {fmt(v)}  post {fmt(y)}')
