# Generates the grid-tap scripts of the golden runs (tools/golden/run.sh): into a level of each
# kitchen, then taps on a grid with waits, dumping the director, globals and save as it goes; and
# grid taps over the menus and popups, with progress and without.
import os, sys
out = sys.argv[1]
os.makedirs(out, exist_ok=True)
def grid(step_x, step_y, wait, every, x0=20, y0=20):
    lines = []
    n = 0
    for y in range(y0, 768, step_y):
        for x in range(x0, 1024, step_x):
            lines.append(f"tap {x} {y}")
            lines.append(f"wait {wait}")
            n += 1
            if n % every == 0:
                lines.append("dump director")
                lines.append("dump globals")
    return lines
setup = ["save TRUCK1KEY 20", "save TRUCK2KEY 20", "save TRUCK3KEY 20", "save UnlockTruck 3",
         "save TotalCoins 5000", "save TotalDiamonds 500", "save HINT_SHOP true", "save HINT_DAILY true",
         "save HINT_SPIN true", "save HINT_UPGRADE true", "save HINT_ACHIVE true"]
levels = [(1, 1), (1, 5), (1, 12), (2, 21), (2, 27), (3, 61), (3, 66)]
for truck, level in levels:
    for seed in (1, 7):
        first = (0, 1, 21, 61)[truck]
        s = [f"seed {seed}"] + setup + (["save TRUCK2KEY 40"] if truck == 3 else []) + [f"save TRUCK{truck}KEY {level - first}"]
        s += ["wait 6", "tap image=MS_PlayBtn.png", "wait 2", f"tap image=CMN_DmySquare.png#{truck}", "wait 2",
              "dump director"]
        s += [f"tap label={level:02d}", "wait 1.5", "tap image=Cmn_Playpop_Play.png", "wait 3",
              "dump director"]
        s += grid(64, 64, 0.35, 12, 30, 30)
        s += grid(97, 83, 0.2, 20, 50, 40)
        s += ["wait 30", "dump director", "dump globals", "dump save", "dump scene", "dump sounds", "dump bridge"]
        open(f"{out}/grid-t{truck}-l{level}-s{seed}.galley", "w").write("\n".join(s) + "\n")
# Menus and popups: grid taps from the main menu, with progress and without.
for name, pre in (("fresh", []), ("progress", setup)):
    for seed in (3, 11):
        s = [f"seed {seed}"] + pre + ["wait 6"] + grid(71, 61, 0.6, 8, 15, 25)
        s += ["dump director", "dump save", "dump scene", "dump sounds", "dump bridge", "dump urls"]
        open(f"{out}/menus-{name}-s{seed}.galley", "w").write("\n".join(s) + "\n")
