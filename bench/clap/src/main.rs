// The driver of the large grammar in clap 4 (src/grammar.rs is written by
// bench/large/gen_peers.py).
//
//   clap_peer check                        accepts and rejects each line as the engine must
//   clap_peer profile fresh|built N LINE   parses one line N times, for callgrind
//   clap_peer allocs                       line index, allocations of one parse (fresh, built)
//   clap_peer time                         line index, ns per parse (fresh, built)
//   clap_peer run WORDS...                 parses the words once (for the size of a whole program)
mod grammar;

use std::alloc::{GlobalAlloc, Layout, System};
use std::sync::atomic::{AtomicU64, Ordering};
use std::time::Instant;

struct Counting;
static ALLOCATIONS: AtomicU64 = AtomicU64::new(0);

unsafe impl GlobalAlloc for Counting {
    unsafe fn alloc(&self, layout: Layout) -> *mut u8 {
        ALLOCATIONS.fetch_add(1, Ordering::Relaxed);
        System.alloc(layout)
    }
    unsafe fn dealloc(&self, ptr: *mut u8, layout: Layout) {
        System.dealloc(ptr, layout)
    }
    unsafe fn realloc(&self, ptr: *mut u8, layout: Layout, size: usize) -> *mut u8 {
        ALLOCATIONS.fetch_add(1, Ordering::Relaxed);
        System.realloc(ptr, layout, size)
    }
}

#[global_allocator]
static ALLOCATOR: Counting = Counting;

// std::hint::black_box is not stable in Debian 12's rustc (1.63).
fn black_box<T>(x: T) -> T {
    let y = unsafe { std::ptr::read_volatile(&x) };
    std::mem::forget(x);
    y
}

// Builds the command tree and parses: what a program pays on each run.
#[inline(never)]
pub fn parse_fresh(words: &[&str]) -> bool {
    grammar::build().try_get_matches_from(words).is_ok()
}

// Parses with a command tree built (and validated) before.
#[inline(never)]
pub fn parse_built(cmd: &mut clap::Command, words: &[&str]) -> bool {
    cmd.try_get_matches_from_mut(words).is_ok()
}

fn words(line: &str) -> Vec<&str> {
    line.split(' ').collect()
}

fn main() {
    let args: Vec<String> = std::env::args().collect();
    let mode = args.get(1).map(String::as_str).unwrap_or("check");
    match mode {
        "check" => {
            let mut failures = 0;
            for (line, expected) in grammar::LINES {
                let accepted = parse_fresh(&words(line));
                if accepted != *expected {
                    failures += 1;
                    println!("clap {} `{}`, which the engine {}", if accepted { "accepts" } else { "rejects" }, line,
                             if *expected { "accepts" } else { "rejects" });
                }
            }
            println!("clap: {} lines, {} accepted or rejected otherwise than by the engine", grammar::LINES.len(), failures);
            std::process::exit(if failures == 0 { 0 } else { 1 });
        }
        "profile" => {
            let n: usize = args[3].parse().unwrap();
            let w = words(grammar::LINES[args[4].parse::<usize>().unwrap()].0);
            let mut ok = 0;
            if args[2] == "fresh" {
                for _ in 0..n {
                    ok += parse_fresh(black_box(&w)) as usize;
                }
            } else {
                let mut cmd = grammar::build();
                for _ in 0..n {
                    ok += parse_built(&mut cmd, black_box(&w)) as usize;
                }
            }
            println!("{} successful parses", ok);
        }
        "allocs" => {
            let mut cmd = grammar::build();
            for (i, (line, _)) in grammar::LINES.iter().enumerate() {
                let w = words(line);
                parse_built(&mut cmd, &w);
                let before = ALLOCATIONS.load(Ordering::Relaxed);
                parse_fresh(&w);
                let fresh = ALLOCATIONS.load(Ordering::Relaxed) - before;
                let before = ALLOCATIONS.load(Ordering::Relaxed);
                parse_built(&mut cmd, &w);
                let built = ALLOCATIONS.load(Ordering::Relaxed) - before;
                println!("{}\t{}\t{}", i, fresh, built);
            }
        }
        "time" => {
            let mut cmd = grammar::build();
            for (i, (line, _)) in grammar::LINES.iter().enumerate() {
                let w = words(line);
                let per = |f: &mut dyn FnMut() -> bool| {
                    let mut best = f64::MAX;
                    for _ in 0..5 {
                        let start = Instant::now();
                        for _ in 0..200 {
                            black_box(f());
                        }
                        best = best.min(start.elapsed().as_nanos() as f64 / 200.0);
                    }
                    best
                };
                let fresh = per(&mut || parse_fresh(black_box(&w)));
                let built = per(&mut || parse_built(&mut cmd, black_box(&w)));
                println!("{}\t{:.0}\t{:.0}", i, fresh, built);
            }
        }
        _ => {
            let w: Vec<&str> = args.iter().skip(1).map(String::as_str).collect();
            match grammar::build().try_get_matches_from(w) {
                Ok(m) => println!("{:?}", m.subcommand_name()),
                Err(e) => e.exit(),
            }
        }
    }
}
